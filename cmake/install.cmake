# What `cmake --install` puts where, for every preset:
#   bin/                  the module (Windows) and the course tool
#   include/              course_module.h
#   lib/                  Windows: libzq_anm.dll.a (MinGW), zq_anm.lib (MSVC-style
#                         linkers), zq_anm.def; elsewhere the shared library and
#                         its links
#   lib/cmake/zq_anm/     the CMake package: find_package(zq_anm CONFIG) gives zq_anm::zq_anm
#   lib/pkgconfig/        zq_anm.pc
#   share/doc/zq_anm/     README.md and the course tool's manual (docs/course-tool.md)
# and the release archive that CPack makes of it.
include(CMakePackageConfigHelpers)

set(zq_package_dir lib/cmake/zq_anm)

install(TARGETS zq_anm EXPORT zq_anm_targets
    RUNTIME DESTINATION bin
    LIBRARY DESTINATION lib
    ARCHIVE DESTINATION lib)
install(TARGETS zqcourse RUNTIME DESTINATION bin)
install(FILES ${ZQ_PUBLIC_HEADER_DIR}/course_module.h DESTINATION include)
if(ZQ_SPLIT_DEBUG_INFO)
    # Each debug file beside the file it belongs to.
    if(WIN32)
        install(FILES $<TARGET_FILE:zq_anm>.debug DESTINATION bin)
    else()
        install(FILES $<TARGET_FILE:zq_anm>.debug DESTINATION lib)
    endif()
    install(FILES $<TARGET_FILE:zqcourse>.debug DESTINATION bin)
endif()

if(WIN32)
    # An import library for MSVC-style linkers, made from the export list
    # (the cdecl names get the leading underscore of 32-bit C symbols).
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        set(dlltool_machine i386)
    else()
        set(dlltool_machine i386:x86-64)
    endif()
    # dlltool names its symbols after the output path: a bare name keeps the
    # build folder out of them.
    set(zq_msvc_import_library ${PROJECT_BINARY_DIR}/zq_anm.lib)
    add_custom_command(TARGET zq_anm POST_BUILD
        COMMAND ${ZQ_DLLTOOL} --machine ${dlltool_machine}
            --input-def ${PROJECT_SOURCE_DIR}/zq_anm.def --dllname zq_anm.dll
            --output-lib zq_anm.lib --temp-prefix zq_anm_lib
        WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
        BYPRODUCTS ${zq_msvc_import_library}
        VERBATIM)
    install(FILES ${PROJECT_SOURCE_DIR}/zq_anm.def ${zq_msvc_import_library} DESTINATION lib)
endif()

install(EXPORT zq_anm_targets NAMESPACE zq_anm:: FILE zq_anmTargets.cmake
    DESTINATION ${zq_package_dir})
file(WRITE ${PROJECT_BINARY_DIR}/zq_anmConfig.cmake
    "include(\"\${CMAKE_CURRENT_LIST_DIR}/zq_anmTargets.cmake\")\n")
write_basic_package_version_file(${PROJECT_BINARY_DIR}/zq_anmConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/zq_anmConfig.cmake
    ${PROJECT_BINARY_DIR}/zq_anmConfigVersion.cmake DESTINATION ${zq_package_dir})

configure_file(${PROJECT_SOURCE_DIR}/cmake/zq_anm.pc.in ${PROJECT_BINARY_DIR}/zq_anm.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/zq_anm.pc DESTINATION lib/pkgconfig)

# The tool's manual is its page in docs/, so it never drifts; only the title
# changes, to name the version. Written as it stands (file(CONFIGURE) would
# expand a ${...} in the text), and replaced only when it changed.
set(tool_page ${PROJECT_SOURCE_DIR}/docs/course-tool.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tool_page})
file(READ ${tool_page} tool_manual)
string(FIND "${tool_manual}" "\n" title_end)
string(SUBSTRING "${tool_manual}" ${title_end} -1 tool_manual)
file(WRITE ${PROJECT_BINARY_DIR}/zqcourse.md.new
    "# zqcourse ${PROJECT_VERSION}: the course tool of zq_anm${tool_manual}")
file(COPY_FILE ${PROJECT_BINARY_DIR}/zqcourse.md.new ${PROJECT_BINARY_DIR}/zqcourse.md
    ONLY_IF_DIFFERENT)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_BINARY_DIR}/zqcourse.md
    DESTINATION share/doc/zq_anm)

# Release archives: zq_anm-VERSION-win32.zip, zq_anm-VERSION-Linux.tar.gz,
# packed by cmake/release_archive.cmake from the files CPack stages. Every
# entry is dated by the last commit (or SOURCE_DATE_EPOCH when set), so two
# builds of one commit give the same archive.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(CPACK_ZQ_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
    execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE CPACK_ZQ_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE git_rc ERROR_QUIET)
    if(NOT git_rc EQUAL 0 OR CPACK_ZQ_SOURCE_DATE_EPOCH STREQUAL "")
        # A checkout whose history git refuses to read (one that belongs to
        # another user): say so, as the archive's dates then differ from
        # those of the same commit built elsewhere.
        if(EXISTS ${PROJECT_SOURCE_DIR}/.git)
            message(WARNING "git cannot tell the date of the last commit in "
                "${PROJECT_SOURCE_DIR}: the release archive's entries are dated "
                "1980-01-01; set SOURCE_DATE_EPOCH to date them")
        endif()
        set(CPACK_ZQ_SOURCE_DATE_EPOCH 315532800)  # 1980-01-01, the earliest a zip holds
    endif()
endif()
if(WIN32)
    set(CPACK_ZQ_ARCHIVE_FORMAT zip)
else()
    set(CPACK_ZQ_ARCHIVE_FORMAT tar.gz)
endif()
set(CPACK_PACKAGE_NAME zq_anm)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Course module of the basic hydraulics course")
set(CPACK_GENERATOR External)
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/release_archive.cmake)
include(CPack)
