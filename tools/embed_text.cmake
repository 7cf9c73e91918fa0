# Writes a C++ source that holds a text file byte for byte, as the string
# view NAMESPACE::NAME, so that the program carries the file:
#   cmake -DINPUT=<file> -DOUTPUT=<source> -DNAMESPACE=<ns> -DNAME=<name> -P embed_text.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
# Sixteen bytes a line keeps the source readable for a compiler's messages.
string(REGEX REPLACE "(('[^']*',){16})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.new" "// Made by tools/embed_text.cmake from ${INPUT}; do not edit.\n"
    "#include <string_view>\n\nnamespace ${NAMESPACE} {\nnamespace {\n"
    "const char bytes[${size} + 1] = {\n${bytes}'\\0'};\n}  // namespace\n"
    "extern const std::string_view ${NAME};\n"
    "const std::string_view ${NAME}(bytes, ${size});\n}  // namespace ${NAMESPACE}\n")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
