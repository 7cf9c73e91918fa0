# 32-bit Windows: the module file the player loads.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ZQ_MINGW_PREFIX i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
