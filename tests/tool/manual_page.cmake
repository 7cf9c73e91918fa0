# The manual on the tool's page (docs/course-tool.md) is what
# "zqcourse help --all" prints: checked, or written anew after a deliberate
# change.
#
#   cmake -DTOOL=<program> [-DEMULATOR=a|b] -DPAGE=<file> -DMODE=check|write
#         -P manual_page.cmake
set(begin "<!-- zqcourse help --all: begin -->\n")
set(end "<!-- zqcourse help --all: end -->\n")
string(REPLACE "|" ";" emulator "${EMULATOR}")
set(ENV{LC_ALL} C.UTF-8)
execute_process(COMMAND ${emulator} ${TOOL} help --all RESULT_VARIABLE exit_code
    OUTPUT_VARIABLE manual ERROR_VARIABLE errors TIMEOUT 300)
if(NOT exit_code EQUAL 0)
    message(FATAL_ERROR "zqcourse help --all exited ${exit_code}: ${errors}")
endif()
string(REPLACE "\r\n" "\n" manual "${manual}")
file(READ "${PAGE}" page)
string(FIND "${page}" "${begin}" first)
string(FIND "${page}" "${end}" last)
if(first EQUAL -1 OR last EQUAL -1 OR last LESS first)
    message(FATAL_ERROR "${PAGE} has no block between \"${begin}\" and \"${end}\"")
endif()
string(LENGTH "${begin}" begin_length)
math(EXPR block_start "${first} + ${begin_length}")
string(SUBSTRING "${page}" 0 ${block_start} before)
string(SUBSTRING "${page}" ${last} -1 after)
math(EXPR block_length "${last} - ${block_start}")
string(SUBSTRING "${page}" ${block_start} ${block_length} block)
set(wanted "\n```text\n${manual}```\n\n")
if(MODE STREQUAL "write")
    if(NOT block STREQUAL wanted)
        file(WRITE "${PAGE}" "${before}${wanted}${after}")
        message(STATUS "wrote the manual into ${PAGE}")
    endif()
elseif(NOT block STREQUAL wanted)
    file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/manual.txt" "${manual}")
    message(FATAL_ERROR "the manual in ${PAGE} is not what \"zqcourse help --all\" prints "
        "(${CMAKE_CURRENT_BINARY_DIR}/manual.txt); after a deliberate change: "
        "cmake --build build/native --target update-golden")
endif()
