# Builds the consumer project against an installed tree and runs its tests.
#
#   cmake -DWORK=<scratch folder> [-DINSTALL_FROM=<build folder>] [-DPREFIX=<tree>]
#         [-DTOOLCHAIN=<file>] [-DEMULATOR=<program>|<argument>...] -P run_consumer.cmake
#
# With INSTALL_FROM the build folder is installed into WORK/prefix first;
# otherwise PREFIX names the tree (an unpacked release archive). EMULATOR
# (joined with "|") runs the consumer's programs, as Wine runs Windows ones.
function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        string(JOIN " " command ${ARGN})
        message(FATAL_ERROR "consumer: \"${command}\" failed")
    endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
if(DEFINED INSTALL_FROM)
    # A prefix with a space, as "C:\Program Files" has.
    set(PREFIX "${WORK}/installed prefix")
    run(${CMAKE_COMMAND} --install ${INSTALL_FROM} --prefix ${PREFIX})
endif()
set(configure ${CMAKE_COMMAND} -E env PKG_CONFIG_LIBDIR=${PREFIX}/lib/pkgconfig
    ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR} -B ${WORK}/build -G Ninja
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH=${PREFIX})
if(TOOLCHAIN)
    list(APPEND configure -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
endif()
if(EMULATOR)
    # Through an initial cache file: a list does not survive a -D argument.
    string(REPLACE "|" ";" emulator "${EMULATOR}")
    file(WRITE ${WORK}/emulator.cmake
        "set(CMAKE_CROSSCOMPILING_EMULATOR \"${emulator}\" CACHE STRING \"\")\n")
    list(APPEND configure -C ${WORK}/emulator.cmake)
endif()
run(${configure})
run(${CMAKE_COMMAND} --build ${WORK}/build --parallel 2)
run(${CMAKE_CTEST_COMMAND} --test-dir ${WORK}/build --output-on-failure)
