# `ctest -T memcheck` (see the memcheck test preset) runs each test of a Linux
# build under valgrind's memcheck, through tests/memcheck.sh: an invalid read
# or write, a jump on uninitialised memory or memory definitely lost fails the
# test (memory still reachable at exit does not). Must come before
# include(CTest), which writes these settings for ctest.
set(MEMORYCHECK_TYPE Valgrind)
set(MEMORYCHECK_COMMAND ${PROJECT_SOURCE_DIR}/tests/memcheck.sh CACHE FILEPATH
    "Runs a test under valgrind's memcheck" FORCE)
set(MEMORYCHECK_COMMAND_OPTIONS
    "--quiet --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite --show-leak-kinds=definite"
    CACHE STRING "valgrind options of the memcheck run")
