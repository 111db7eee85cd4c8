# SPDX-FileCopyrightText: 2026 brenu developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Writes files into a header as an ordered array NAME of (file name, contents) pairs, so that the
# binary needs nothing beside itself. Called by brenu_embed_files() in CMakeLists.txt with
# -DOUTPUT=header -DNAME=array -DSOURCE=where-they-come-from -DINPUTS=a|b|c
set(content "#pragma once\n// Generated from ${SOURCE}; do not edit.\n#include <string_view>\n#include <utility>\n\ninline constexpr std::pair<std::string_view, std::string_view> ${NAME}[] = {\n")
string(REPLACE "|" ";" INPUTS "${INPUTS}")
foreach(file ${INPUTS})
    get_filename_component(name ${file} NAME)
    file(READ ${file} text)
    string(APPEND content "    {\"${name}\", R\"__embedded__(${text})__embedded__\"},\n")
endforeach()
string(APPEND content "};\n")
file(WRITE ${OUTPUT} "${content}")
