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

# Natively each test case is its own CTest test (labelled test_case), and the
# whole program one more (labelled whole_program) for the memcheck run alone:
# starting valgrind for each test case would take minutes. Under Wine one
# process per program keeps the run short: starting Wine costs far more than a
# test.
function(zq_add_gtest target)
    add_test(NAME ${target} COMMAND ${target})
    if(NOT CMAKE_CROSSCOMPILING)
        set_tests_properties(${target} PROPERTIES LABELS whole_program)
        gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS test_case)
    endif()
endfunction()
