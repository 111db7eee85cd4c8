#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

// Slows down password guessing without handing anyone a way to lock an owner out.
//
// Failures are counted per (account, client address) and per client address, each in a window
// that starts with its first failure. Past a limit only that address waits: the account's owner
// signing in from anywhere else is never slowed by someone else's guesses. Sign-ups count against
// the same per-address limit. Counts live in memory; the counting is thread-safe.
class SignInThrottle {
public:
    using Clock = std::chrono::steady_clock;

    struct Limits {
        int failuresPerAccountAndAddress = 10;
        int attemptsPerAddress = 50;
        std::chrono::seconds window = std::chrono::minutes(15);
    };

    SignInThrottle() = default;
    explicit SignInThrottle(Limits limits)
        : m_limits(limits) {}

    // How long `address` must wait before trying `account` again; zero when it may try now.
    std::chrono::seconds signInWait(const std::string& account, const std::string& address,
                                    Clock::time_point now = Clock::now());
    void recordFailedSignIn(const std::string& account, const std::string& address,
                            Clock::time_point now = Clock::now());
    // The right password from this address wipes its failures for the account.
    void recordSignIn(const std::string& account, const std::string& address);

    // How long `address` must wait before signing up again; zero when it may now.
    std::chrono::seconds signUpWait(const std::string& address, Clock::time_point now = Clock::now());
    void recordSignUp(const std::string& address, Clock::time_point now = Clock::now());

private:
    struct Window {
        int count = 0;
        Clock::time_point started;
    };
    using Key = std::pair<std::string, std::string>;

    std::chrono::seconds wait(const Window* window, int limit, Clock::time_point now) const;
    void count(std::map<Key, Window>& windows, const Key& key, Clock::time_point now);
    void forgetExpired(std::map<Key, Window>& windows, Clock::time_point now);
    const Window* find(const std::map<Key, Window>& windows, const Key& key) const;

    Limits m_limits;
    std::mutex m_mutex;
    std::map<Key, Window> m_accountFailures; // (account, address)
    std::map<Key, Window> m_addressFailures; // ("", address)
    std::map<Key, Window> m_signUps;         // ("", address)
};
