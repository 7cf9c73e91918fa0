# Renders a preview the tool wrote with a real SVG renderer and checks the
# picture: the drawing's size, the box of the first step where DLLGetANM puts
# it, the stage's colour elsewhere.
#
#   cmake -DRSVG=<rsvg-convert> -DPROBE=<zq_png_probe> -DSVG=<file> -DSIZE=<w>x<h>
#         -DPROBES=x,y,r,g,b@@... -P check_preview.cmake

cmake_minimum_required(VERSION 3.25)

function(fail message)
    message(FATAL_ERROR "${message}")
endfunction()

string(REGEX REPLACE "\\.svg$" ".png" png "${SVG}")
file(REMOVE "${png}")
execute_process(COMMAND "${RSVG}" "${SVG}" -o "${png}" RESULT_VARIABLE exit_code
    ERROR_VARIABLE stderr TIMEOUT 120)
if(NOT exit_code EQUAL 0)
    fail("${RSVG} could not render ${SVG}: ${stderr}")
endif()

string(REPLACE "@@" ";" probes "${PROBES}")
set(points)
foreach(probe IN LISTS probes)
    string(REPLACE "," ";" fields "${probe}")
    list(GET fields 0 x)
    list(GET fields 1 y)
    list(APPEND points ${x} ${y})
endforeach()
execute_process(COMMAND "${PROBE}" "${png}" ${points} RESULT_VARIABLE exit_code
    OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr TIMEOUT 60)
if(NOT exit_code EQUAL 0)
    fail("${PROBE} could not read ${png}: ${stderr}")
endif()
string(REPLACE "\n" ";" lines "${stdout}")
list(GET lines 0 size)
if(NOT size STREQUAL "${SIZE}")
    fail("the rendered preview is ${size}, not ${SIZE}")
endif()

# Anti-aliasing never reaches a box's inside; a small tolerance covers
# renderers that round colours differently.
set(index 1)
foreach(probe IN LISTS probes)
    string(REPLACE "," ";" want "${probe}")
    list(GET lines ${index} line)
    string(REPLACE " " ";" got "${line}")
    foreach(channel 1 2 3)
        math(EXPR field "${channel} + 1")
        list(GET want ${field} expected)
        list(GET got ${channel} actual)
        math(EXPR difference "${actual} - ${expected}")
        if(difference GREATER 6 OR difference LESS -6)
            fail("pixel ${line}: expected colour ${probe}")
        endif()
    endforeach()
    math(EXPR index "${index} + 1")
endforeach()
