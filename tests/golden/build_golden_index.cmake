# Builds an index file from a committed manifest with the course tool, as a
# user does, and compares it with the committed bytes.
#
#   cmake -DTOOL=<zqcourse> -DCHECK=<zq_index_bytes_check> [-DEMULATOR=a|b]
#         -DMANIFEST=<file> -DGOLDEN=<file> -DWORKDIR=<folder> -P build_golden_index.cmake
string(REPLACE "|" ";" emulator "${EMULATOR}")
file(MAKE_DIRECTORY "${WORKDIR}")
get_filename_component(name "${GOLDEN}" NAME)
set(built "${WORKDIR}/${name}")
file(REMOVE "${built}")
execute_process(COMMAND ${emulator} ${TOOL} index build ${MANIFEST} -o ${built}
    RESULT_VARIABLE exit_code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
if(NOT exit_code EQUAL 0)
    message(FATAL_ERROR "zqcourse index build ${MANIFEST} failed (${exit_code}):\n${out}${err}")
endif()
execute_process(COMMAND ${emulator} ${CHECK} ${GOLDEN} ${built}
    RESULT_VARIABLE exit_code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
if(NOT exit_code EQUAL 0)
    message(FATAL_ERROR "${out}${err}")
endif()
