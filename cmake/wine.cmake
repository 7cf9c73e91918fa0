# Windows builds run their programs (test programs, corpus replays, the course
# tool in its tests) under Wine, through tools/wine/wine-run.sh: it is the
# emulator CMake and CTest put before each of them. One loader per Windows
# architecture; the configure step says how this machine runs the programs,
# and fails, saying why, if it cannot run them at all.
if(NOT WIN32 OR NOT CMAKE_CROSSCOMPILING)
    return()
endif()

set(ZQ_WINE32_LOADER /usr/lib/wine/wine CACHE FILEPATH "Wine's loader of 32-bit Windows programs")
set(ZQ_WINE64_LOADER /usr/lib/wine/wine64 CACHE FILEPATH "Wine's loader of 64-bit Windows programs")
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(zq_wine_loader ${ZQ_WINE32_LOADER})
    set(zq_wine_bits 32)
else()
    set(zq_wine_loader ${ZQ_WINE64_LOADER})
    set(zq_wine_bits 64)
endif()
set(zq_wine_runner ${CMAKE_CURRENT_LIST_DIR}/../tools/wine/wine-run.sh)
cmake_path(NORMAL_PATH zq_wine_runner)

execute_process(COMMAND ${zq_wine_runner} --probe ${zq_wine_loader}
    RESULT_VARIABLE zq_wine_rc OUTPUT_VARIABLE zq_wine_how ERROR_VARIABLE zq_wine_errors
    TIMEOUT 600)
string(STRIP "${zq_wine_how}" zq_wine_how)
if(NOT zq_wine_rc EQUAL 0)
    message(FATAL_ERROR "${zq_wine_bits}-bit Windows test programs cannot run on this machine: "
        "${zq_wine_how}\n${zq_wine_errors}")
endif()
message(STATUS "${zq_wine_bits}-bit Windows test programs run under Wine: ${zq_wine_how}")

set(CMAKE_CROSSCOMPILING_EMULATOR ${zq_wine_runner} ${zq_wine_loader})
