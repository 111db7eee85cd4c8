// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "demo/demo_data.h"

#include "demo_files.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

// Finds compiled-in files by name and turns the demo calendar's relative dates into real ones. The
// calendar comes through the same lookup, where an empty result stands for a missing file, and is
// then copied piece by piece with its placeholders replaced.
std::string_view demoFile(std::string_view name) {
    for (const auto& [fileName, text] : kDemoFiles) {
        if (fileName == name)
            return text;
    }
    return {};
}

std::string demoCalendarText(std::chrono::sys_days monday) {
    const std::string_view text = demoFile("demo_calendar.ics");
    if (text.empty())
        throw std::runtime_error("the demo calendar is missing from this build");
    std::string result;
    std::size_t done = 0;
    for (std::size_t at = text.find("@D"); at != std::string_view::npos; at = text.find("@D", done)) {
        const std::size_t close = text.find('@', at + 2);
        if (close == std::string_view::npos)
            throw std::runtime_error("unfinished date placeholder in the demo calendar");
        std::string_view offsetText = text.substr(at + 2, close - at - 2);
        // std::from_chars reads a minus sign but no plus, so "+3" must lose its sign first.
        if (!offsetText.empty() && offsetText.front() == '+')
            offsetText.remove_prefix(1);
        int offset = 0;
        const auto [end, error] =
            std::from_chars(offsetText.data(), offsetText.data() + offsetText.size(), offset);
        // Both tests are needed: "3x" parses as 3 without an error but stops before the x.
        if (error != std::errc() || end != offsetText.data() + offsetText.size())
            throw std::runtime_error("bad date placeholder in the demo calendar");
        // Counting in days carries over month and year ends: 30 December plus 3 is 2 January.
        const std::chrono::year_month_day date{monday + std::chrono::days{offset}};
        char day[16];
        std::snprintf(day, sizeof day, "%04d%02u%02u", static_cast<int>(date.year()),
                      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
        result.append(text.substr(done, at - done));
        result.append(day);
        done = close + 1;
    }
    result.append(text.substr(done));
    return result;
}
