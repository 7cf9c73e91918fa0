# Refuses a module file that holds code only the tests use: the reset of the
# module state between tests, or anything of the tests' own namespace. Reads
# the symbol table, so FILE must keep one: the module as built, or the debug
# information split off a stripped one. A file without a symbol table is
# refused too, since nothing could be told from it.
#
#   cmake -DFILE=<module or its .debug> -DNM=<nm> -DWORK=<scratch folder>
#         -P check_no_test_code.cmake

set(test_only_code "reset_module_state|zq::test::")

file(MAKE_DIRECTORY ${WORK})
set(listing ${WORK}/symbols.txt)
execute_process(COMMAND ${NM} -C ${FILE} OUTPUT_FILE ${listing} ERROR_VARIABLE errors
    RESULT_VARIABLE rc)
file(STRINGS ${listing} exports REGEX "DLLInitANM")
file(STRINGS ${listing} found REGEX "${test_only_code}")
file(REMOVE ${listing})
if(NOT rc EQUAL 0 OR NOT exports)
    message(FATAL_ERROR "${FILE}: no symbol table to check for test-only code ${errors}")
endif()
if(found)
    list(JOIN found "\n  " shown)
    message(FATAL_ERROR "${FILE} holds test-only code:\n  ${shown}")
endif()
message(STATUS "${FILE}: no test-only code")
