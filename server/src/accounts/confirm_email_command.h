// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

// brenu-server confirm-email --data DIR | --database URL --email ADDRESS
// Confirms an account's address without a mailed link, for servers that send no mail: shares
// waiting for the address become the account's invitations. `args` are the words after
// "confirm-email". Returns the exit code: 0 done, 1 no such account or a failure, 2 bad usage.
int runConfirmEmail(const std::vector<std::string>& args);
