// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

// brenu-server import-ics --data DIR --user EMAIL --feed NAME [--colour #RRGGBB]
//                         [--expand-from YYYY-MM-DD] [--expand-to YYYY-MM-DD] FILE.ics
// Replaces the user's feed NAME with the file's events. `args` are the words after "import-ics".
// Returns the process exit code: 0 done, 1 the import failed, 2 bad usage.
int runImportIcs(const std::vector<std::string>& args);
