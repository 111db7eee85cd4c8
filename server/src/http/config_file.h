// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <utility>
#include <vector>

// The server's configuration file: one "name = value" per line, the names being the long options
// without their dashes ("port = 8000", "trusted-proxy = 10.0.0.2"). A flag takes yes/no or
// true/false. Blank lines and lines starting with "#" are skipped.
//
// Returns ("--name", value) pairs in the order of the file, flags set to "yes" as ("--name", "1")
// and flags set to "no" left out. Throws std::invalid_argument naming the file and the line on an
// unreadable file, a line without "=", an unknown name or a flag with another value.
std::vector<std::pair<std::string, std::string>> readConfigFile(const std::string& path,
                                                                const std::vector<std::string>& valueOptions,
                                                                const std::vector<std::string>& flagOptions);

// True when a file of that content would hand a password to every local user: the file can be read
// by others and one of its values carries a password (a URL with user:password@, a demo password).
bool configFileExposesPassword(const std::string& path,
                               const std::vector<std::pair<std::string, std::string>>& options);
