// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

// The server's data folder holds the database and every attached file: it is the server's alone.

// Keeps everything the process creates from here on to its own user (folders 0700, files 0600),
// whatever umask it was started with.
void keepNewFilesPrivate();

// Creates the data folder (0700) when it is missing. For a folder or database that already exists
// and that other users can read, returns one warning each, to be logged; nothing is changed, as
// the administrator may have meant it.
std::vector<std::string> prepareDataFolder(const std::string& folder, const std::string& databasePath);
