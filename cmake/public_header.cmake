# What the build takes from the public header, where these facts have their
# one home: the module's version and the sizes of the course's tables. Usable
# before project(), which takes its version from here.

set(ZQ_PUBLIC_HEADER ${CMAKE_CURRENT_LIST_DIR}/../include/zq_anm/course_module.h)

# zq_public_header_define(<variable> <macro>)
# Sets <variable> to the value of `#define <macro> <value>` in the public
# header, without the quotes of a text; stops the build when it is missing.
function(zq_public_header_define variable macro)
    file(STRINGS ${ZQ_PUBLIC_HEADER} lines REGEX "^#define ${macro} ")
    list(LENGTH lines found)
    if(NOT found EQUAL 1)
        message(FATAL_ERROR "${ZQ_PUBLIC_HEADER}: no single #define ${macro}")
    endif()
    string(REGEX REPLACE "^#define ${macro} +\"?([^\" \t]+)\"?.*$" "\\1" value "${lines}")
    set(${variable} ${value} PARENT_SCOPE)
endfunction()
