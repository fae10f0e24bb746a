# pelorin_embed_file(<input> <output.cpp> <function name>): writes a C++ source that defines
# std::span<const unsigned char> pelorin::<function name>() over the file's bytes.
function(pelorin_embed_file input output function_name)
  file(READ "${input}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  set(content "// Generated from ${input}; do not edit.\n#include <cstddef>\n#include <span>\n\nnamespace pelorin {\nnamespace {\nconst unsigned char kBytes[${size}] = {\n${bytes}\n};\n}  // namespace\n\nstd::span<const unsigned char> ${function_name}() { return {kBytes, ${size}}; }\n\n}  // namespace pelorin\n")
  file(CONFIGURE OUTPUT "${output}" CONTENT "${content}" @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${input}")
endfunction()
