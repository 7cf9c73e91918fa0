# The manual in the README is what "zqcourse help --all" prints: checked, or
# written anew after a deliberate change.
#
#   cmake -DTOOL=<program> [-DEMULATOR=a|b] -DREADME=<file> -DMODE=check|write
#         -P readme_manual.cmake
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
file(READ "${README}" readme)
string(FIND "${readme}" "${begin}" first)
string(FIND "${readme}" "${end}" last)
if(first EQUAL -1 OR last EQUAL -1 OR last LESS first)
    message(FATAL_ERROR "${README} has no block between \"${begin}\" and \"${end}\"")
endif()
string(LENGTH "${begin}" begin_length)
math(EXPR block_start "${first} + ${begin_length}")
string(SUBSTRING "${readme}" 0 ${block_start} before)
string(SUBSTRING "${readme}" ${last} -1 after)
math(EXPR block_length "${last} - ${block_start}")
string(SUBSTRING "${readme}" ${block_start} ${block_length} block)
set(wanted "\n```text\n${manual}```\n\n")
if(MODE STREQUAL "write")
    if(NOT block STREQUAL wanted)
        file(WRITE "${README}" "${before}${wanted}${after}")
        message(STATUS "wrote the manual into ${README}")
    endif()
elseif(NOT block STREQUAL wanted)
    file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/manual.txt" "${manual}")
    message(FATAL_ERROR "the manual in ${README} is not what \"zqcourse help --all\" prints "
        "(${CMAKE_CURRENT_BINARY_DIR}/manual.txt); after a deliberate change: "
        "cmake --build build/native --target update-golden")
endif()
