# Writes the numbered migration files into a header as an ordered list of (name, sql) pairs.
set(content "#pragma once\n// Generated from server/migrations/*.sql; do not edit.\n#include <string_view>\n#include <utility>\n\ninline constexpr std::pair<std::string_view, std::string_view> kMigrations[] = {\n")
foreach(file ${INPUTS})
    get_filename_component(name ${file} NAME)
    file(READ ${file} sql)
    string(APPEND content "    {\"${name}\", R\"__sql__(${sql})__sql__\"},\n")
endforeach()
string(APPEND content "};\n")
file(WRITE ${OUTPUT} "${content}")
