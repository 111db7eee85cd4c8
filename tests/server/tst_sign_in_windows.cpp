// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sign-in throttle's counting windows, on a clock the test moves: limits, the wait it
// announces, and the end of a window.
#include "accounts/sign_in_throttle.h"

#include <QtTest>

using namespace std::chrono_literals;

class SignInWindows : public QObject {
    Q_OBJECT
private slots:
    void waitEndsWithTheWindowOfTheFirstFailure() {
        SignInThrottle throttle;
        const auto start = SignInThrottle::Clock::time_point{} + 1h;
        for (int n = 0; n < 10; ++n) {
            QCOMPARE(throttle.signInWait("#1", "203.0.113.7", start + n * 1s), 0s);
            throttle.recordFailedSignIn("#1", "203.0.113.7", start + n * 1s);
        }
        // The window began with the first failure: 15 minutes from then, rounded up to whole seconds.
        QCOMPARE(throttle.signInWait("#1", "203.0.113.7", start + 10s), 890s);
        QCOMPARE(throttle.signInWait("#1", "203.0.113.7", start + 899s + 500ms), 1s);
        QCOMPARE(throttle.signInWait("#1", "203.0.113.7", start + 900s), 0s);
        // Another address, or another account from the same address, never waited.
        QCOMPARE(throttle.signInWait("#1", "198.51.100.20", start + 10s), 0s);
        QCOMPARE(throttle.signInWait("#2", "203.0.113.7", start + 10s), 0s);

        // After the window a failure starts a fresh count.
        throttle.recordFailedSignIn("#1", "203.0.113.7", start + 901s);
        QCOMPARE(throttle.signInWait("#1", "203.0.113.7", start + 902s), 0s);
    }

    void rightPasswordClearsOnlyThatAddress() {
        SignInThrottle throttle;
        const auto now = SignInThrottle::Clock::time_point{} + 1h;
        for (int n = 0; n < 9; ++n) {
            throttle.recordFailedSignIn("#1", "203.0.113.7", now);
            throttle.recordFailedSignIn("#1", "198.51.100.20", now);
        }
        throttle.recordSignIn("#1", "198.51.100.20");
        throttle.recordFailedSignIn("#1", "198.51.100.20", now);
        throttle.recordFailedSignIn("#1", "203.0.113.7", now);
        QCOMPARE(throttle.signInWait("#1", "198.51.100.20", now), 0s);
        QVERIFY(throttle.signInWait("#1", "203.0.113.7", now) > 0s);
    }

    void oneAddressIsLimitedAcrossAccountsAndSignUps() {
        SignInThrottle throttle(SignInThrottle::Limits{3, 5, 60s});
        const auto now = SignInThrottle::Clock::time_point{} + 1h;
        for (int n = 0; n < 5; ++n)
            throttle.recordFailedSignIn("name" + std::to_string(n), "203.0.113.7", now);
        QCOMPARE(throttle.signInWait("#9", "203.0.113.7", now), 60s);
        QCOMPARE(throttle.signInWait("#9", "198.51.100.20", now), 0s);

        for (int n = 0; n < 5; ++n) {
            QCOMPARE(throttle.signUpWait("203.0.113.7", now + n * 1s), 0s);
            throttle.recordSignUp("203.0.113.7", now + n * 1s);
        }
        QCOMPARE(throttle.signUpWait("203.0.113.7", now + 5s), 55s);
        QCOMPARE(throttle.signUpWait("198.51.100.20", now + 5s), 0s);
        QCOMPARE(throttle.signUpWait("203.0.113.7", now + 60s), 0s);
    }

    void manyAddressesDoNotPileUp() {
        // Far more guessers than the pruning threshold, each long gone: the next count still works.
        SignInThrottle throttle(SignInThrottle::Limits{1, 1, 60s});
        const auto start = SignInThrottle::Clock::time_point{} + 1h;
        for (int n = 0; n < 3000; ++n)
            throttle.recordFailedSignIn(
                "#1", "10.0." + std::to_string(n / 256) + "." + std::to_string(n % 256), start);
        throttle.recordFailedSignIn("#1", "203.0.113.7", start + 2min);
        QCOMPARE(throttle.signInWait("#1", "203.0.113.7", start + 2min), 60s);
        QCOMPARE(throttle.signInWait("#1", "10.0.0.1", start + 2min), 0s);
    }
};

QTEST_GUILESS_MAIN(SignInWindows)
#include "tst_sign_in_windows.moc"
