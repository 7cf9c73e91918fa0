# Runs zqcourse once, as a user would, and checks what it did.
#
#   cmake -DTOOL=<program> [-DEMULATOR=a|b] -DARGS=a|b|c -DWORKDIR=<folder>
#         [-DLOCALE=<LC_ALL value>] [-DEXIT=<code>]
#         [-DOUT=<regex>@@<regex>...] [-DERR=...] [-DNOT_OUT=...]
#         [-DCOPY=<from>@@<to>] [-DSAME=<file>@@<file>] [-DABSENT=<path>@@...]
#         [-DONLY_FILES=<folder>@@<name>@@...] [-DSECONDS=<n>] [-DMEMORY_MB=<n>]
#         [-DPYTHON=<interpreter>] -P run_tool.cmake
#
# Lists are joined with "|" (arguments) or "@@" (regexes and paths), as CTest
# would otherwise split them at semicolons. OUT regexes must match standard
# output, ERR ones standard error, NOT_OUT ones neither; ABSENT paths must
# not exist afterwards (a refused command writes nothing); the ONLY_FILES
# folder must hold exactly the names given (no temporary file left behind);
# SAME names two files that must be equal afterwards. COPY is done before the
# run. The run must end within SECONDS (default 300; five times as long under
# an emulator); natively, MEMORY_MB bounds the tool's address space, so that a
# run that grows fails, and under Wine (with PYTHON given) the memory it keeps
# resident, Wine's own included (peak_memory.py).

function(split_list input separator out)
    string(REPLACE "${separator}" ";" items "${input}")
    set(${out} "${items}" PARENT_SCOPE)
endfunction()

function(fail message)
    message(FATAL_ERROR "${message}\n--- command: ${command}\n--- exit: ${exit_code}\n"
        "--- stdout:\n${stdout}\n--- stderr:\n${stderr}")
endfunction()

split_list("${ARGS}" "|" arguments)
split_list("${EMULATOR}" "|" emulator)
if(NOT DEFINED EXIT)
    set(EXIT 0)
endif()
if(DEFINED LOCALE)
    set(ENV{LC_ALL} "${LOCALE}")
endif()
file(MAKE_DIRECTORY "${WORKDIR}")
if(DEFINED COPY)
    split_list("${COPY}" "@@" copy)
    list(GET copy 0 from)
    list(GET copy 1 to)
    configure_file("${from}" "${to}" COPYONLY)
endif()

set(command ${emulator} ${TOOL} ${arguments})
if(DEFINED MEMORY_MB AND NOT emulator)
    math(EXPR kilobytes "${MEMORY_MB} * 1024")
    set(command sh -c "ulimit -v ${kilobytes} && exec \"$0\" \"$@\"" ${TOOL} ${arguments})
elseif(DEFINED MEMORY_MB AND DEFINED PYTHON AND emulator MATCHES "wine-run")
    get_filename_component(here "${CMAKE_CURRENT_LIST_FILE}" DIRECTORY)
    set(command "${PYTHON}" "${here}/peak_memory.py" ${MEMORY_MB} ${command})
endif()
if(NOT DEFINED SECONDS)
    set(SECONDS 300)
elseif(emulator)
    # valgrind or Wine runs the tool many times slower than it runs natively:
    # the bound stays a bound on the tool's own work.
    math(EXPR SECONDS "${SECONDS} * 5")
endif()
macro(run_once)
    execute_process(COMMAND ${command} WORKING_DIRECTORY "${WORKDIR}" RESULT_VARIABLE exit_code
        OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr TIMEOUT ${SECONDS})
endmacro()
run_once()
# Under Wine the tool has once (in a full test run; not again in about 860
# runs made to reproduce it) exited 1 having printed nothing at all, as if it
# had started without working standard handles. The tool itself never fails
# silently (every failure prints a line to standard error), so that
# signature is Wine's: the run is repeated once, and a second silent failure
# fails the test as usual.
if(NOT exit_code STREQUAL "${EXIT}" AND stdout STREQUAL "" AND stderr STREQUAL ""
   AND emulator MATCHES "wine-run")
    message(WARNING "the run exited ${exit_code} and printed nothing, as when Wine loses the "
        "program's standard handles; running it once more")
    run_once()
endif()
# Windows programs write CR LF line ends.
string(REPLACE "\r\n" "\n" stdout "${stdout}")
string(REPLACE "\r\n" "\n" stderr "${stderr}")

if(NOT exit_code STREQUAL "${EXIT}")
    fail("expected exit code ${EXIT}")
endif()
split_list("${OUT}" "@@" patterns)
foreach(pattern IN LISTS patterns)
    if(NOT stdout MATCHES "${pattern}")
        fail("standard output does not match: ${pattern}")
    endif()
endforeach()
split_list("${ERR}" "@@" patterns)
foreach(pattern IN LISTS patterns)
    if(NOT stderr MATCHES "${pattern}")
        fail("standard error does not match: ${pattern}")
    endif()
endforeach()
split_list("${NOT_OUT}" "@@" patterns)
foreach(pattern IN LISTS patterns)
    if(stdout MATCHES "${pattern}" OR stderr MATCHES "${pattern}")
        fail("the output should not match: ${pattern}")
    endif()
endforeach()
split_list("${ABSENT}" "@@" paths)
foreach(path IN LISTS paths)
    if(EXISTS "${path}")
        fail("${path} should not exist")
    endif()
endforeach()
if(DEFINED ONLY_FILES)
    split_list("${ONLY_FILES}" "@@" expected)
    list(POP_FRONT expected folder)
    file(GLOB found RELATIVE "${folder}" "${folder}/*" "${folder}/.*")
    list(SORT found)
    list(SORT expected)
    if(NOT found STREQUAL expected)
        fail("${folder} should hold [${expected}] but holds [${found}]")
    endif()
endif()
if(DEFINED SAME)
    split_list("${SAME}" "@@" pair)
    list(GET pair 0 first)
    list(GET pair 1 second)
    file(SHA256 "${first}" first_hash)
    file(SHA256 "${second}" second_hash)
    if(NOT first_hash STREQUAL second_hash)
        fail("${second} differs from ${first}")
    endif()
endif()
