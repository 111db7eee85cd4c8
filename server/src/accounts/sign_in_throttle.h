// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// Where the throttle keeps its counting windows. The server keeps them in its database (see
// sign_in_counts.h), so that every node behind a load balancer counts the same attempts; the
// in-memory one below serves the throttle's own unit tests.
class ThrottleCounts {
public:
    struct Window {
        int count = 0;
        std::int64_t startedMs = 0; // unix milliseconds of the window's first attempt
    };
    virtual ~ThrottleCounts() = default;
    virtual std::optional<Window> find(std::string_view kind, const std::string& key) = 0;
    // One more attempt; a window over at `nowMs` (or none) starts afresh with this one.
    virtual void count(std::string_view kind, const std::string& key, std::int64_t nowMs,
                       std::int64_t windowMs) = 0;
    virtual void forget(std::string_view kind, const std::string& key) = 0;
    // Takes one attempt of a window back, as when a reserved attempt turned out well.
    virtual void uncount(std::string_view kind, const std::string& key) = 0;
};

class MemoryThrottleCounts : public ThrottleCounts {
public:
    std::optional<Window> find(std::string_view kind, const std::string& key) override;
    void count(std::string_view kind, const std::string& key, std::int64_t nowMs,
               std::int64_t windowMs) override;
    void forget(std::string_view kind, const std::string& key) override;
    void uncount(std::string_view kind, const std::string& key) override;

private:
    std::mutex m_mutex;
    std::map<std::pair<std::string, std::string>, Window, std::less<>> m_windows;
};

// Slows down password guessing without handing anyone a way to lock an owner out.
//
// Failures are counted per (account, client address) and per client address, each in a window
// that starts with its first failure. Past a limit only that address waits: the account's owner
// signing in from anywhere else is never slowed by someone else's guesses. Sign-ups count against
// the same per-address limit. The windows run on the wall clock, which every node shares.
class SignInThrottle {
public:
    using Clock = std::chrono::system_clock;

    struct Limits {
        int failuresPerAccountAndAddress = 10;
        int attemptsPerAddress = 50;
        std::chrono::seconds window = std::chrono::minutes(15);
    };

    // Counts in memory (for tests of the rules alone).
    SignInThrottle();
    explicit SignInThrottle(Limits limits);
    // Counts in `counts`.
    explicit SignInThrottle(std::unique_ptr<ThrottleCounts> counts);
    SignInThrottle(std::unique_ptr<ThrottleCounts> counts, Limits limits);

    // How long `address` must wait before trying `account` again; zero when it may try now.
    std::chrono::seconds signInWait(const std::string& account, const std::string& address,
                                    Clock::time_point now = Clock::now());
    void recordFailedSignIn(const std::string& account, const std::string& address,
                            Clock::time_point now = Clock::now());
    // Counts an attempt as failed before its password is checked, so that guesses sent in parallel
    // are limited like guesses sent one after another: checking the password takes a while, and
    // counting only afterwards let forty parallel guesses through a limit of ten. Zero when the
    // attempt may go ahead; otherwise how long to wait, and the attempt is not counted.
    std::chrono::seconds reserveSignIn(const std::string& account, const std::string& address,
                                       Clock::time_point now = Clock::now());
    // The right password from this address wipes its failures for the account and takes back the
    // attempt reserveSignIn counted against the address.
    void recordSignIn(const std::string& account, const std::string& address);

    // How long `address` must wait before signing up again; zero when it may now.
    std::chrono::seconds signUpWait(const std::string& address, Clock::time_point now = Clock::now());
    void recordSignUp(const std::string& address, Clock::time_point now = Clock::now());

private:
    std::chrono::seconds wait(std::string_view kind, const std::string& key, int limit,
                              Clock::time_point now);
    void count(std::string_view kind, const std::string& key, Clock::time_point now);

    std::unique_ptr<ThrottleCounts> m_counts;
    Limits m_limits;
};
