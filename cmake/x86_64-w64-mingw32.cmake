# 64-bit Windows: the same sources on the Windows loader with 64-bit pointers,
# for machines whose Wine runs 64-bit programs only.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZQ_MINGW_PREFIX x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
