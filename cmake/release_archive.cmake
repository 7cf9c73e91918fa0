# Run by CPack (External generator) once the files to ship are staged in
# CPACK_TEMPORARY_DIRECTORY: packs them under one top folder as
# CPACK_PACKAGE_FILE_NAME.zip (Windows) or .tar.gz, so that the same files
# always give the same bytes: names in sorted order, every entry dated
# CPACK_ZQ_SOURCE_DATE_EPOCH, no owner, access time or creation time stored,
# no time in the gzip header.
foreach(needed CPACK_TEMPORARY_DIRECTORY CPACK_PACKAGE_FILE_NAME CPACK_ZQ_SOURCE_DATE_EPOCH
        CPACK_ZQ_ARCHIVE_FORMAT)
    if(NOT DEFINED ${needed})
        message(FATAL_ERROR "release_archive.cmake runs inside CPack (${needed} is not set)")
    endif()
endforeach()

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        string(JOIN " " command ${ARGN})
        message(FATAL_ERROR "release archive: \"${command}\" failed (${rc})")
    endif()
endfunction()

set(name ${CPACK_PACKAGE_FILE_NAME})
get_filename_component(work ${CPACK_TEMPORARY_DIRECTORY}/../zq_archive ABSOLUTE)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/${name})
file(COPY ${CPACK_TEMPORARY_DIRECTORY}/ DESTINATION ${work}/${name})
run(find ${work}/${name} -exec touch -h -d @${CPACK_ZQ_SOURCE_DATE_EPOCH} {} +)

if(CPACK_ZQ_ARCHIVE_FORMAT STREQUAL "zip")
    set(archive ${work}/${name}.zip)
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${work} ${work}/${name}/*)
    list(SORT files)
    list(JOIN files "\n" listing)
    file(WRITE ${work}/files.txt "${listing}\n")
    # -X: no owner or extra times; -D: no folder entries; TZ: the DOS times in UTC.
    run(${CMAKE_COMMAND} -E chdir ${work} env TZ=UTC0
        sh -c "zip -X -D -q -9 '${name}.zip' -@ < files.txt")
else()
    set(archive ${work}/${name}.tar.gz)
    run(tar -C ${work} --sort=name --owner=0 --group=0 --numeric-owner --format=gnu
        -cf ${work}/${name}.tar ${name})
    run(gzip -n -9 ${work}/${name}.tar)
endif()
set(CPACK_EXTERNAL_BUILT_PACKAGES ${archive})
