# Writes the demo data files into a header as a list of (file name, contents) pairs, so that
# --seed-demo needs nothing beside the binary.
set(content "#pragma once\n// Generated from server/demo/; do not edit.\n#include <string_view>\n#include <utility>\n\ninline constexpr std::pair<std::string_view, std::string_view> kDemoFiles[] = {\n")
string(REPLACE "|" ";" INPUTS "${INPUTS}")
foreach(file ${INPUTS})
    get_filename_component(name ${file} NAME)
    file(READ ${file} text)
    string(APPEND content "    {\"${name}\", R\"__demo__(${text})__demo__\"},\n")
endforeach()
string(APPEND content "};\n")
file(WRITE ${OUTPUT} "${content}")
