// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calendar/calendar_routes.h"

#include "calendar/calendar_store.h"
#include "calendar/ics_event.h"
#include "http/app.h"
#include "http/conditional_get.h"
#include "http/http_error.h"

#include <algorithm>
#include <chrono>
#include <string>

namespace {

// Serves a user's calendar events between two query dates as JSON. parseCalendarDate turns each
// date into midnight seconds, so the range checks and the store query work on whole multiples of
// kDay. listEvents rejects bad dates before it opens the read database, then either ends with a
// not-modified answer or sends the events found.
constexpr std::int64_t kDay = 86400;
// Enough for a year view and then some; keeps one request from reading a user's whole history.
constexpr std::int64_t kMaxRangeDays = 400;

// A missing key and a malformed date both throw a field error tied to that key, so callers get a
// number that needs no further check.
std::int64_t requiredDate(const RequestContext& ctx, const std::string& key) {
    const auto text = ctx.query(key);
    if (!text)
        throw fieldError(key, "Give a date as YYYY-MM-DD.");
    const auto date = parseCalendarDate(*text);
    if (!date)
        throw fieldError(key, "Enter a valid date as YYYY-MM-DD.");
    return *date;
}

void listEvents(RequestContext& ctx) {
    const std::int64_t from = requiredDate(ctx, "from");
    const std::int64_t to = requiredDate(ctx, "to");
    if (to < from)
        throw fieldError("to", "The end date cannot be before the start date.");
    // Both end days count, hence the + 1: the same date twice is 1 day, and midnights 400 days
    // apart make 401 days and are refused.
    if ((to - from) / kDay + 1 > kMaxRangeDays)
        throw fieldError("to", "Ask for at most " + std::to_string(kMaxRangeDays) + " days at a time.");
    // Both days are whole: the range runs to the end of `to`.
    nlohmann::json events;
    {
        auto db = ctx.app.readDb();
        // True means the request has been answered already, so the event query is skipped and
        // nothing more may be sent.
        if (answeredNotModified(ctx, *db))
            return;
        events = eventsOverlapping(*db, ctx.userId, from, to + kDay);
    }
    ctx.sendJson({{"events", std::move(events)}});
}

} // namespace

std::optional<std::int64_t> parseCalendarDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    // std::stoi alone would let a sign or leading blank through, such as "+1" or " 1", and would
    // throw on letters.
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    }
    const int year = std::stoi(std::string(text.substr(0, 4)));
    const unsigned month = static_cast<unsigned>(std::stoi(std::string(text.substr(5, 2))));
    const unsigned day = static_cast<unsigned>(std::stoi(std::string(text.substr(8, 2))));
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month},
                                           std::chrono::day{day}};
    // Month lengths and leap years are checked here: 2026-02-29 is refused, 2028-02-29 passes.
    if (!date.ok())
        return std::nullopt;
    return secondsOfCivilDate(year, static_cast<int>(month), static_cast<int>(day));
}

void registerCalendarRoutes(Router& router) {
    addRoute(router, "GET", R"(/api/calendar-events/)", Auth::Required, listEvents);
}
