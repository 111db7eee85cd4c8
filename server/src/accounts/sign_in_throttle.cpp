// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accounts/sign_in_throttle.h"

#include <algorithm>

namespace {

// Beyond this many tracked windows, finished ones are dropped on the next count, so memory
// follows the size of an attack in progress rather than of all history.
constexpr std::size_t kPruneAbove = 1024;

constexpr std::string_view kAccountFailures = "account"; // key: account, newline, address
constexpr std::string_view kAddressFailures = "address"; // key: address
constexpr std::string_view kSignUps = "sign-up";         // key: address

std::int64_t millisecondsOf(SignInThrottle::Clock::time_point moment) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(moment.time_since_epoch()).count();
}

std::string accountKey(const std::string& account, const std::string& address) {
    return account + '\n' + address;
}

} // namespace

std::optional<ThrottleCounts::Window> MemoryThrottleCounts::find(std::string_view kind,
                                                                 const std::string& key) {
    std::lock_guard lock(m_mutex);
    const auto it = m_windows.find(std::make_pair(std::string(kind), key));
    if (it == m_windows.end())
        return std::nullopt;
    return it->second;
}

void MemoryThrottleCounts::count(std::string_view kind, const std::string& key, std::int64_t nowMs,
                                 std::int64_t windowMs) {
    std::lock_guard lock(m_mutex);
    if (m_windows.size() > kPruneAbove)
        std::erase_if(m_windows,
                      [&](const auto& entry) { return entry.second.startedMs + windowMs <= nowMs; });
    auto& window = m_windows[std::make_pair(std::string(kind), key)];
    if (window.count == 0 || window.startedMs + windowMs <= nowMs)
        window = Window{0, nowMs};
    ++window.count;
}

void MemoryThrottleCounts::uncount(std::string_view kind, const std::string& key) {
    std::lock_guard lock(m_mutex);
    const auto found = m_windows.find(std::make_pair(std::string(kind), key));
    if (found != m_windows.end() && found->second.count > 0)
        --found->second.count;
}

void MemoryThrottleCounts::forget(std::string_view kind, const std::string& key) {
    std::lock_guard lock(m_mutex);
    m_windows.erase(std::make_pair(std::string(kind), key));
}

SignInThrottle::SignInThrottle()
    : SignInThrottle(Limits{}) {}

SignInThrottle::SignInThrottle(Limits limits)
    : SignInThrottle(std::make_unique<MemoryThrottleCounts>(), limits) {}

SignInThrottle::SignInThrottle(std::unique_ptr<ThrottleCounts> counts)
    : SignInThrottle(std::move(counts), Limits{}) {}

SignInThrottle::SignInThrottle(std::unique_ptr<ThrottleCounts> counts, Limits limits)
    : m_counts(std::move(counts))
    , m_limits(limits) {}

std::chrono::seconds SignInThrottle::wait(std::string_view kind, const std::string& key, int limit,
                                          Clock::time_point now) {
    const auto window = m_counts->find(kind, key);
    if (!window || window->count < limit)
        return std::chrono::seconds(0);
    const auto ends = window->startedMs + std::chrono::milliseconds(m_limits.window).count();
    const auto nowMs = millisecondsOf(now);
    if (ends <= nowMs)
        return std::chrono::seconds(0);
    // Rounded up: an answer of "0 seconds" would invite an immediate retry that is refused again.
    return std::chrono::ceil<std::chrono::seconds>(std::chrono::milliseconds(ends - nowMs));
}

void SignInThrottle::count(std::string_view kind, const std::string& key, Clock::time_point now) {
    m_counts->count(kind, key, millisecondsOf(now), std::chrono::milliseconds(m_limits.window).count());
}

std::chrono::seconds SignInThrottle::signInWait(const std::string& account, const std::string& address,
                                                Clock::time_point now) {
    return std::max(
        wait(kAccountFailures, accountKey(account, address), m_limits.failuresPerAccountAndAddress, now),
        wait(kAddressFailures, address, m_limits.attemptsPerAddress, now));
}

void SignInThrottle::recordFailedSignIn(const std::string& account, const std::string& address,
                                        Clock::time_point now) {
    count(kAccountFailures, accountKey(account, address), now);
    count(kAddressFailures, address, now);
}

std::chrono::seconds SignInThrottle::reserveSignIn(const std::string& account, const std::string& address,
                                                   Clock::time_point now) {
    if (const auto already = signInWait(account, address, now); already.count() > 0)
        return already;
    recordFailedSignIn(account, address, now);
    // Every attempt running meanwhile has been counted too: past the limit, this one is refused,
    // so at most the limit's number of checks ever run in one window.
    const auto over = std::max(
        wait(kAccountFailures, accountKey(account, address), m_limits.failuresPerAccountAndAddress + 1, now),
        wait(kAddressFailures, address, m_limits.attemptsPerAddress + 1, now));
    return over;
}

void SignInThrottle::recordSignIn(const std::string& account, const std::string& address) {
    m_counts->forget(kAccountFailures, accountKey(account, address));
    m_counts->uncount(kAddressFailures, address);
}

std::chrono::seconds SignInThrottle::signUpWait(const std::string& address, Clock::time_point now) {
    return wait(kSignUps, address, m_limits.attemptsPerAddress, now);
}

void SignInThrottle::recordSignUp(const std::string& address, Clock::time_point now) {
    count(kSignUps, address, now);
}
