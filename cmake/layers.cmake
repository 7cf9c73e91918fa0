# The layers of the code, bottom to top, one row each. A source file includes
# headers from its own folder and from the folders of lower rows: never from a
# higher row, nor from another folder of its own row. A folder of a row may be
# a subfolder (frameindex/reader): its parent then names no layer of its own.
#
# The build holds the libraries of the module and of the course tool to this:
# each one compiles against include roots that hold only its own folder and
# the folders of the libraries it links (zq_layer_include_roots), so an
# include that runs upward or sideways names a file the compiler cannot find.
# tests/layers draws the include graph of the whole tree against these rows
# and proves, row by row, that such an include fails.
set(ZQ_LAYERS
    # The public header; the types the module state holds.
    "include state_types"
    # The module state.
    "interface/state"
    # The course's tables and the animation set-up.
    "catalogue"
    # Reading index files, which the module and the course tool share.
    "frameindex/reader"
    # The frame index in the module state, with the lookup index DLLOpenFrame
    # searches; the catalogue queries; writing index files, for the tools and
    # the tests.
    "frameindex/lookup queries frameindex/writer"
    # The six exports, over the parts that answer them.
    "interface/exports"
    # The host side of the module file: the exports by name or ordinal, the
    # enumeration loops and their bounds, the catalogue listing. It sees the
    # module only through the public header, and serves the course tool, the
    # golden listing, the tests and the benchmarks.
    "tools/host"
    # The course tool's rooms. Its pure parts: text, the manifest, index
    # analysis, the preview's data model and flags, the reports.
    "tools/course/core"
    # Files, the child process, the loaded module file.
    "tools/course/io"
    # The commands, which hand back reports, beside the renderers that show
    # them: neither sees the other.
    "tools/course/commands tools/course/render"
    # The command table, which runs a command and has its report shown.
    "tools/course/cli"
    # What the tests, fuzz targets and benchmarks share to run: private
    # scratch folders, the module file under test, the reset of the module
    # state between tests.
    "testing"
    # The fuzz targets and their reference model, which the tests check too.
    "fuzz"
    "tests bench")

# A header reached through an include root is named in the binaries' debug
# information as it lies in the sources (src/catalogue/...), not by the link.
# These maps come after the ones of the release build, so they win.
if(NOT CMAKE_SCRIPT_MODE_FILE)
    foreach(row IN LISTS ZQ_LAYERS)
        string(REPLACE " " ";" folders "${row}")
        foreach(folder IN LISTS folders)
            add_compile_options(-ffile-prefix-map=${PROJECT_BINARY_DIR}/include_roots/${folder}=src)
        endforeach()
    endforeach()
endif()

# zq_layer_include_roots(<target> <PUBLIC|PRIVATE|INTERFACE> <folder>...)
# Adds, for each folder of the source tree named, an include root that holds
# that folder and nothing else: a folder of the build tree with one link in
# it. Includes keep their usual form ("catalogue/page_tables.h"), and a folder
# not named stays out of reach.
function(zq_layer_include_roots target scope)
    foreach(folder IN LISTS ARGN)
        set(source ${PROJECT_SOURCE_DIR}/${folder})
        set(root ${PROJECT_BINARY_DIR}/include_roots/${folder})
        if(NOT IS_DIRECTORY ${source})
            message(FATAL_ERROR "zq_layer_include_roots: no folder ${source}")
        endif()
        # A build folder may have been made by another checkout: the link
        # must point into this one.
        set(current "")
        if(IS_SYMLINK ${root}/${folder})
            file(READ_SYMLINK ${root}/${folder} current)
        endif()
        if(NOT current STREQUAL source)
            file(REMOVE ${root}/${folder})
            cmake_path(GET folder PARENT_PATH parent)
            file(MAKE_DIRECTORY ${root}/${parent})
            file(CREATE_LINK ${source} ${root}/${folder} RESULT failure SYMBOLIC)
            if(failure)
                message(FATAL_ERROR "cannot link ${root}/${folder} to ${source}: ${failure}")
            endif()
        endif()
        target_include_directories(${target} ${scope} ${root})
    endforeach()
endfunction()
