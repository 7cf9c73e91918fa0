# Compiles two one-line sources the way a library of the module compiles its
# own: with its include roots, and with the folder its sources lie in searched
# first for a quoted include, as a source of that folder has it. The header of
# ALLOWED must be found; the one of FORBIDDEN must not be.
#
#   cmake -DCOMPILER=... -DROOTS=a|b|... -DBESIDE=<folder> -DALLOWED=<header>
#         -DFORBIDDEN=<header> -DWORK=<scratch folder> -P include_probe.cmake
string(REPLACE "|" ";" roots "${ROOTS}")
set(flags -std=c++20 -fsyntax-only -iquote ${BESIDE})
foreach(root IN LISTS roots)
    list(APPEND flags -I${root})
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(kind allowed forbidden)
    string(TOUPPER ${kind} variable)
    file(WRITE ${WORK}/${kind}.cpp "#include \"${${variable}}\"\n")
    execute_process(COMMAND ${COMPILER} ${flags} ${WORK}/${kind}.cpp
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(result_${kind} ${result})
    set(output_${kind} "${output}")
endforeach()

if(NOT result_allowed EQUAL 0)
    message(FATAL_ERROR "\"${ALLOWED}\" should compile here but does not:\n${output_allowed}")
endif()
# Found and failing for another reason would prove nothing: the compiler must
# say that it cannot find the header.
string(REGEX REPLACE "([][.+*?^$()|\\\\])" "\\\\\\1" escaped "${FORBIDDEN}")
if(result_forbidden EQUAL 0)
    message(FATAL_ERROR "\"${FORBIDDEN}\" compiled here: an include that runs up the layers went through")
elseif(NOT output_forbidden MATCHES "${escaped}'?:? ?(No such file or directory|file not found)")
    message(FATAL_ERROR "\"${FORBIDDEN}\" failed to compile, but not for want of the header:\n${output_forbidden}")
endif()
file(REMOVE_RECURSE ${WORK})
message(STATUS "\"${ALLOWED}\" is found, \"${FORBIDDEN}\" is not")
