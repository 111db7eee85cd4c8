// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Repeat rules mean what RFC 5545 says: a few hundred rules made at random from a fixed seed, each
// from a random start, unrolled by the server (a tick's next date, and the later dates a task
// shows) and by python-dateutil, an expander written apart from ours. Every row must agree.
#include "server_test_client.h"

#include <QDate>
#include <QProcess>
#include <QtTest>

#include <random>

namespace {

constexpr int kRules = 300;
// The dates a task shows after its open one: thirteen weeks of them, a hundred at most.
constexpr int kShownDays = 13 * 7;
constexpr int kShownAtMost = 100;

const char* const kDays[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};

class RuleMaker {
public:
    explicit RuleMaker(unsigned seed)
        : m_random(seed) {}

    std::string rule() {
        static const char* const kFrequencies[] = {"DAILY", "WEEKLY", "MONTHLY", "YEARLY"};
        const std::string freq = kFrequencies[pick(4)];
        std::string text = "FREQ=" + freq;
        if (chance(0.3))
            text += ";INTERVAL=" + std::to_string(1 + pick(3));
        const bool monthEnd = freq == "MONTHLY" && chance(0.15);
        if (monthEnd) {
            text += ";BYMONTHDAY=28";
            for (int day = 29, last = 29 + pick(3); day <= last; ++day)
                text += "," + std::to_string(day);
            text += ";BYSETPOS=-1";
        } else {
            if (chance(0.4))
                text += ";BYDAY=" + days(freq == "MONTHLY" || freq == "YEARLY");
            if (freq != "WEEKLY" && chance(0.4))
                text += ";BYMONTHDAY=" + monthDays();
        }
        if (freq != "DAILY" && chance(0.2))
            text += ";BYMONTH=" + std::to_string(1 + pick(12));
        if (chance(0.25))
            text += ";COUNT=" + std::to_string(1 + pick(12));
        else if (chance(0.15))
            text += ";UNTIL=" + QDate(2036, 1 + pick(12), 1 + pick(28)).toString("yyyyMMdd").toStdString();
        return text;
    }

    std::string start() { return QDate(2035, 1, 1).addDays(pick(365)).toString(Qt::ISODate).toStdString(); }

private:
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_random) < p; }

    // Numbered weekdays (2MO) or plain ones, not both in one list: dateutil reads a mixed list
    // as "both at once" and finds nothing (RFC 5545 means either).
    std::string days(bool ordinals) {
        std::string text;
        const bool numbered = ordinals && chance(0.4);
        for (int i = 0, n = 1 + pick(3), first = pick(7); i < n; ++i) {
            if (i)
                text += ",";
            if (numbered)
                text += std::to_string(chance(0.5) ? -1 : 1 + pick(4));
            text += kDays[(first + 2 * i) % 7];
        }
        return text;
    }

    std::string monthDays() {
        static const int kChoices[] = {1, 5, 13, 15, 28, 29, 30, 31, -1, -2};
        std::string text;
        for (int i = 0, n = 1 + pick(2), first = pick(10); i < n; ++i)
            text += (i ? "," : "") + std::to_string(kChoices[(first + 3 * i) % 10]);
        return text;
    }

    std::mt19937 m_random;
};

std::string dayAfter(const std::string& date, int days) {
    return QDate::fromString(QString::fromStdString(date), Qt::ISODate)
        .addDays(days)
        .toString(Qt::ISODate)
        .toStdString();
}

// What dateutil makes of each rule.
json expand(const json& rows) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {TestServer::testDataDir() + QStringLiteral("/../support/rrule_expander.py")});
    if (!python.waitForStarted(10000))
        return nullptr;
    python.write(QByteArray::fromStdString(rows.dump()));
    python.closeWriteChannel();
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning("%s", python.readAllStandardError().constData());
        return nullptr;
    }
    return json::parse(python.readAllStandardOutput().toStdString(), nullptr, false);
}

QString described(const json& value) {
    return QString::fromStdString(value.dump());
}

} // namespace

class RepeatRulesExpander : public QObject {
    Q_OBJECT
private slots:
    void everyRuleAgreesWithAnIndependentExpander() {
        RuleMaker maker(20270104);
        json rows = json::array();
        for (int i = 0; i < kRules; ++i) {
            const auto start = maker.start();
            rows.push_back({{"rule", maker.rule()},
                            {"start", start},
                            {"through", dayAfter(start, kShownDays)},
                            {"limit", kShownAtMost}});
        }
        const json expected = expand(rows);
        QVERIFY2(expected.is_array() && expected.size() == rows.size(), "dateutil gave no answer");

        TestServer server;
        ApiSession alice(server);
        EXPECT_STATUS(alice.signUp("alice@example.com", "alice"), 201);
        int compared = 0;
        QStringList disagreements;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& row = rows[i];
            const auto made = alice.post("/todos/", {{"title", "Rule " + std::to_string(i)},
                                                     {"due_date", row["start"]},
                                                     {"recurrence", row["rule"]},
                                                     {"time_zone", "UTC"}});
            if (made.status == 400)
                continue; // a combination RFC 5545 does not allow, refused with its sentence
            QVERIFY2(made.status == 201, describe(made).constData());
            ++compared;
            const auto label = QString::fromStdString(row["rule"].get<std::string>() + " from " +
                                                      row["start"].get<std::string>());
            if (made.body["later_occurrences"] != expected[i]["later"])
                disagreements << label + ": later " + described(made.body["later_occurrences"]) +
                                     ", dateutil " + described(expected[i]["later"]);
            const auto ticked = alice.patch(
                "/todos/" + std::to_string(made.body["id"].get<std::int64_t>()) + "/", {{"completed", true}});
            const json next = ticked.body["completed"].get<bool>() ? json(nullptr) : ticked.body["due_date"];
            if (next != expected[i]["next"])
                disagreements << label + ": next " + described(next) + ", dateutil " +
                                     described(expected[i]["next"]);
        }
        QVERIFY2(disagreements.isEmpty(), qPrintable(disagreements.join('\n')));
        // Most rows are rules the server takes: the table says something.
        QVERIFY2(compared > kRules * 3 / 4, qPrintable(QString::number(compared)));
    }
};

QTEST_GUILESS_MAIN(RepeatRulesExpander)
#include "tst_repeat_rules_expander.moc"
