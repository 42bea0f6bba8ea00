# Turns the data text into a C++ source holding its bytes, at build time.
# Called as: cmake -DINPUT=... -DOUTPUT=... [-DFUNCTION=... -DHEADER=...] -P embed.cmake
# FUNCTION names the accessor declared in HEADER (by default builtin_data).
# With -DSTRIP_COMMENTS=ON the lines that begin with "#" are left out: they are
# for whoever reads the text, not for the program.
if(NOT FUNCTION)
  set(FUNCTION builtin_data)
  set(HEADER data/builtin_data.h)
endif()
if(STRIP_COMMENTS)
  file(READ "${INPUT}" text)
  string(REGEX REPLACE "(^|\n)#[^\n]*" "" text "${text}")
  string(REGEX REPLACE "^\n+" "" text "${text}")
  file(WRITE "${OUTPUT}.text" "${text}")
  file(READ "${OUTPUT}.text" hex HEX)
  file(REMOVE "${OUTPUT}.text")
else()
  file(READ "${INPUT}" hex HEX)
endif()
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from the built-in data text; do not edit.\n"
"#include \"${HEADER}\"\n\n"
"namespace cunicolaria {\n\n"
"namespace {\n"
"constexpr unsigned char kBytes[] = {\n${bytes}0};\n"
"}  // namespace\n\n"
"std::string_view ${FUNCTION}() {\n"
"  return {reinterpret_cast<const char*>(kBytes), ${size}};\n"
"}\n\n"
"}  // namespace cunicolaria\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
