#include "accounts/sign_in_throttle.h"

namespace {

// Beyond this many tracked windows, finished ones are dropped on the next count, so memory
// follows the size of an attack in progress rather than of all history.
constexpr std::size_t kPruneAbove = 1024;

} // namespace

const SignInThrottle::Window* SignInThrottle::find(const std::map<Key, Window>& windows,
                                                   const Key& key) const {
    const auto it = windows.find(key);
    return it == windows.end() ? nullptr : &it->second;
}

std::chrono::seconds SignInThrottle::wait(const Window* window, int limit, Clock::time_point now) const {
    if (!window || window->count < limit)
        return std::chrono::seconds(0);
    const auto ends = window->started + m_limits.window;
    if (ends <= now)
        return std::chrono::seconds(0);
    // Rounded up: an answer of "0 seconds" would invite an immediate retry that is refused again.
    return std::chrono::ceil<std::chrono::seconds>(ends - now);
}

void SignInThrottle::forgetExpired(std::map<Key, Window>& windows, Clock::time_point now) {
    for (auto it = windows.begin(); it != windows.end();) {
        if (it->second.started + m_limits.window <= now)
            it = windows.erase(it);
        else
            ++it;
    }
}

void SignInThrottle::count(std::map<Key, Window>& windows, const Key& key, Clock::time_point now) {
    if (windows.size() > kPruneAbove)
        forgetExpired(windows, now);
    auto& window = windows[key];
    if (window.count == 0 || window.started + m_limits.window <= now)
        window = Window{0, now};
    ++window.count;
}

std::chrono::seconds SignInThrottle::signInWait(const std::string& account, const std::string& address,
                                                Clock::time_point now) {
    std::lock_guard lock(m_mutex);
    return std::max(
        wait(find(m_accountFailures, {account, address}), m_limits.failuresPerAccountAndAddress, now),
        wait(find(m_addressFailures, {{}, address}), m_limits.attemptsPerAddress, now));
}

void SignInThrottle::recordFailedSignIn(const std::string& account, const std::string& address,
                                        Clock::time_point now) {
    std::lock_guard lock(m_mutex);
    count(m_accountFailures, {account, address}, now);
    count(m_addressFailures, {{}, address}, now);
}

void SignInThrottle::recordSignIn(const std::string& account, const std::string& address) {
    std::lock_guard lock(m_mutex);
    m_accountFailures.erase({account, address});
}

std::chrono::seconds SignInThrottle::signUpWait(const std::string& address, Clock::time_point now) {
    std::lock_guard lock(m_mutex);
    return wait(find(m_signUps, {{}, address}), m_limits.attemptsPerAddress, now);
}

void SignInThrottle::recordSignUp(const std::string& address, Clock::time_point now) {
    std::lock_guard lock(m_mutex);
    count(m_signUps, {{}, address}, now);
}
