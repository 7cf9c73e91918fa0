# How the shipped files are built: the same bytes from the same sources in any
# folder at any time, a version resource in each Windows file, the lowest
# Windows version stated in the PE headers, and debug information kept apart.

option(ZQ_SPLIT_DEBUG_INFO
    "Strip the module and the tool and keep their debug information in FILE.debug beside them"
    OFF)

# No build folder in the binaries or their debug information: paths under the
# sources read src/..., under the build folder build/... (the build folder's
# map comes last so that it wins when the build folder lies inside the
# sources).
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=src
    -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)

if(WIN32)
    # No link time in the PE header.
    add_link_options(-Wl,--no-insert-timestamp)
    set(ZQ_OBJCOPY ${ZQ_MINGW_PREFIX}-objcopy)
    set(ZQ_STRIP ${ZQ_MINGW_PREFIX}-strip)
    set(ZQ_DLLTOOL ${ZQ_MINGW_PREFIX}-dlltool)
else()
    set(ZQ_OBJCOPY objcopy)
    set(ZQ_STRIP strip)
endif()

# zq_set_lowest_windows(target MAJOR MINOR)
# States in the PE header the oldest Windows the file runs on (OS and
# subsystem version). For the module that is the oldest MinGW-w64's runtime
# supports: Windows XP (5.1), and 5.2 (XP x64, Server 2003) for 64-bit code;
# every function it imports is there. The tool imports GetTickCount64 (from
# the thread support linked into it), which needs Windows Vista (6.0).
function(zq_set_lowest_windows target major minor)
    if(WIN32)
        target_link_options(${target} PRIVATE
            -Wl,--major-os-version,${major} -Wl,--minor-os-version,${minor}
            -Wl,--major-subsystem-version,${major} -Wl,--minor-subsystem-version,${minor})
    endif()
endfunction()

# zq_add_version_resource(target DESCRIPTION_ES text DESCRIPTION_EN text)
# A VERSIONINFO resource with the project's version, in Spanish and in
# English. The texts are resource-compiler strings: write a Latin-1 letter as
# an octal escape ("\341" for a-acute), since a hex escape would take the hex
# letters after it.
function(zq_add_version_resource target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPTION_ES;DESCRIPTION_EN" "")
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
        set(zq_rc_file_type VFT_DLL)
        set(zq_rc_file_name ${target}.dll)
    else()
        set(zq_rc_file_type VFT_APP)
        set(zq_rc_file_name ${target}.exe)
    endif()
    set(zq_rc_internal_name ${target})
    set(zq_rc_description_es "${arg_DESCRIPTION_ES}")
    set(zq_rc_description_en "${arg_DESCRIPTION_EN}")
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
endfunction()

# zq_split_debug_info(target)
# With ZQ_SPLIT_DEBUG_INFO: after linking, the debug information moves to
# FILE.debug beside the file, which is stripped and names it in a debug link
# (.gnu_debuglink, with its checksum), where gdb looks for it. The binary
# tools stamp a PE file they rewrite with the time of day unless
# SOURCE_DATE_EPOCH says otherwise: 0 is what the linker writes without a
# timestamp.
function(zq_split_debug_info target)
    if(NOT ZQ_SPLIT_DEBUG_INFO)
        return()
    endif()
    set(no_time ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${no_time} ${ZQ_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}>
            $<TARGET_FILE:${target}>.debug
        COMMAND ${no_time} ${ZQ_STRIP} --strip-all $<TARGET_FILE:${target}>
        COMMAND ${CMAKE_COMMAND} -E chdir $<TARGET_FILE_DIR:${target}> ${no_time}
            ${ZQ_OBJCOPY} --add-gnu-debuglink=$<TARGET_FILE_NAME:${target}>.debug
            $<TARGET_FILE_NAME:${target}>
        VERBATIM)
endfunction()
