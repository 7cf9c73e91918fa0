# Reads the version resource back out of a built Windows file and checks it
# against the project's version: the fixed file and product version, and in
# both the Spanish and the English string table the version texts, the
# original file name and the product name (its accented letters as Windows
# shows them, which proves the Latin-1 texts reached the UTF-16 resource).
#
#   cmake -DFILE=<exe or dll> -DOBJDUMP=<objdump> -DVERSION=x.y.z -DNAME=<file name>
#         -P check_version_resource.cmake

function(fail message)
    message(FATAL_ERROR "${FILE}: ${message}")
endfunction()

execute_process(COMMAND ${OBJDUMP} -s -j .rsrc ${FILE} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    fail("has no resource section")
endif()
# " 6ab6b000 00000000 3a000000 ...  text": the 35 columns of four hex words
# after the address.
string(REPEAT "[0-9a-f ]" 35 columns)
string(REGEX MATCHALL "\n [0-9a-f]+ ${columns}" lines "${dump}")
set(bytes "")
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^\n [0-9a-f]+ " "" words "${line}")
    string(REPLACE " " "" words "${words}")
    string(APPEND bytes "${words}")
endforeach()

# Hex of text as UTF-16LE; the text is ASCII but for %XX escapes (Latin-1 bytes).
function(utf16 out text)
    set(hex "")
    string(LENGTH "${text}" length)
    set(i 0)
    while(i LESS length)
        string(SUBSTRING "${text}" ${i} 1 char)
        if(char STREQUAL "%")
            math(EXPR at "${i} + 1")
            string(SUBSTRING "${text}" ${at} 2 code)
            string(TOLOWER "${code}" code)
            string(APPEND hex "${code}00")
            math(EXPR i "${i} + 3")
        else()
            string(HEX "${char}" code)
            string(APPEND hex "${code}00")
            math(EXPR i "${i} + 1")
        endif()
    endwhile()
    set(${out} "${hex}" PARENT_SCOPE)
endfunction()

# A little-endian 16-bit word as hex.
function(word out number)
    math(EXPR low "${number} % 256" OUTPUT_FORMAT HEXADECIMAL)
    math(EXPR high "${number} / 256" OUTPUT_FORMAT HEXADECIMAL)
    string(REGEX REPLACE "^0x" "" low "${low}")
    string(REGEX REPLACE "^0x" "" high "${high}")
    string(LENGTH "${low}" n)
    if(n EQUAL 1)
        set(low "0${low}")
    endif()
    string(LENGTH "${high}" n)
    if(n EQUAL 1)
        set(high "0${high}")
    endif()
    set(${out} "${low}${high}" PARENT_SCOPE)
endfunction()

string(REPLACE "." ";" parts "${VERSION}")
list(GET parts 0 major)
list(GET parts 1 minor)
list(GET parts 2 patch)
word(major_hex ${major})
word(minor_hex ${minor})
word(patch_hex ${patch})
# VS_FIXEDFILEINFO: signature, structure version, then file and product
# version as (major << 16 | minor, patch << 16 | 0).
set(fixed "bd04effe00000100${minor_hex}${major_hex}0000${patch_hex}${minor_hex}${major_hex}0000${patch_hex}")
if(NOT bytes MATCHES "${fixed}")
    fail("no fixed version information for ${VERSION}")
endif()

# A string value: its key, a NUL, padding to a 4-byte boundary, the value, a NUL.
function(expect_value key value)
    utf16(key_hex "${key}")
    utf16(value_hex "${value}")
    string(REGEX MATCHALL "${key_hex}0000(0000)?${value_hex}0000" found "${bytes}")
    list(LENGTH found count)
    if(NOT count EQUAL 2)
        fail("${key} \"${value}\" appears ${count} times, expected once per language")
    endif()
endfunction()
expect_value(FileVersion ${VERSION})
expect_value(ProductVersion ${VERSION})
expect_value(OriginalFilename ${NAME})

foreach(table 0C0A04E4 040904E4)
    utf16(table_hex ${table})
    if(NOT bytes MATCHES "${table_hex}")
        fail("no string table ${table}")
    endif()
endforeach()
utf16(spanish_product "Curso b%E1sico de hidr%E1ulica")
utf16(english_product "Basic hydraulics course")
if(NOT bytes MATCHES "${spanish_product}0000" OR NOT bytes MATCHES "${english_product}0000")
    fail("the product name is missing in Spanish or in English")
endif()
# Translation: Spanish and English, both code page 1252.
if(NOT bytes MATCHES "0a0ce4040904e404")
    fail("the translation list is not Spanish and English in code page 1252")
endif()
message(STATUS "${FILE}: version resource ${VERSION} as expected")
