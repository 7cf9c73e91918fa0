# GoogleTest from the Debian source package, built with the project's own
# compiler so that the same test sources also build for Windows.
set(googletest_source /usr/src/googletest)
if(NOT EXISTS ${googletest_source}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest sources not found in ${googletest_source}: "
        "install the googletest package (tests/run-all.sh does)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${googletest_source} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

include(GoogleTest)

# Windows programs run under Wine. Its 32-bit loader is itself a 32-bit Linux
# program, and some machines (kernels without 32-bit support) cannot start it:
# there the 32-bit test programs are built but not run, and the win64 preset
# runs the same tests on the Windows loader instead.
set(ZQ_RUN_TEST_PROGRAMS ON)
if(CMAKE_CROSSCOMPILING)
    list(GET CMAKE_CROSSCOMPILING_EMULATOR 1 wine_arch)
    if(wine_arch STREQUAL "win32")
        execute_process(COMMAND wine --version RESULT_VARIABLE wine_rc
            OUTPUT_QUIET ERROR_QUIET TIMEOUT 60)
    else()
        execute_process(COMMAND /usr/lib/wine/wine64 --version RESULT_VARIABLE wine_rc
            OUTPUT_QUIET ERROR_QUIET TIMEOUT 60)
    endif()
    if(NOT wine_rc EQUAL 0)
        set(ZQ_RUN_TEST_PROGRAMS OFF)
        message(WARNING "Wine cannot run ${wine_arch} programs on this machine: the test "
            "programs are built but not run (the module file checks still run).")
    endif()
endif()

# Natively each test case is its own CTest test. Under Wine one process per
# program keeps the run short: starting Wine costs far more than a test.
function(zq_add_gtest target)
    if(NOT ZQ_RUN_TEST_PROGRAMS)
        return()
    elseif(CMAKE_CROSSCOMPILING)
        add_test(NAME ${target} COMMAND ${target})
    else()
        gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
    endif()
endfunction()
