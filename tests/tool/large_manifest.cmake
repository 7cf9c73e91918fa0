# Writes the largest manifest index build reads (16 MiB), every other line
# without a tab and every other a repeat of the first frame:
#
#   cmake -DFILE=<path> -P large_manifest.cmake
#
# 2^20 pairs of lines: 2^20 lines without a tab, 2^20 - 1 repeats and the
# one entry over the index's limit, 2^21 problems in all.
string(REPEAT "x\nM\\KAP07.AVI\t1\n" 1048576 text)
file(WRITE "${FILE}" "${text}")
file(SIZE "${FILE}" size)
if(NOT size EQUAL 16777216)
    message(FATAL_ERROR "${FILE} has ${size} bytes, not 16 MiB")
endif()
