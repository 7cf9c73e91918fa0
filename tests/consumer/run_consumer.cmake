# Builds the consumer project against an installed tree and runs its tests.
#
#   cmake -DWORK=<scratch folder> [-DINSTALL_FROM=<build folder>] [-DPREFIX=<tree>]
#         [-DTOOLCHAIN=<file>] [-DRUN=ON|OFF] -P run_consumer.cmake
#
# With INSTALL_FROM the build folder is installed into WORK/prefix first;
# otherwise PREFIX names the tree (an unpacked release archive). With RUN OFF
# (a machine that cannot run the target's programs) the consumer is only
# configured and built, which still proves the package is found and links.
function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        string(JOIN " " command ${ARGN})
        message(FATAL_ERROR "consumer: \"${command}\" failed")
    endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
if(DEFINED INSTALL_FROM)
    set(PREFIX ${WORK}/prefix)
    run(${CMAKE_COMMAND} --install ${INSTALL_FROM} --prefix ${PREFIX})
endif()
set(configure ${CMAKE_COMMAND} -E env PKG_CONFIG_LIBDIR=${PREFIX}/lib/pkgconfig
    ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR} -B ${WORK}/build -G Ninja
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH=${PREFIX})
if(TOOLCHAIN)
    list(APPEND configure -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
endif()
run(${configure})
run(${CMAKE_COMMAND} --build ${WORK}/build --parallel 2)
if(RUN)
    run(${CMAKE_CTEST_COMMAND} --test-dir ${WORK}/build --output-on-failure)
else()
    message(STATUS "consumer built against ${PREFIX}; this machine cannot run its programs")
endif()
