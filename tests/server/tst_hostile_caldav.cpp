// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// CalDAV used against the server and against the people a list is shared with: reports that ask
// for one task thousands of times, a list named to shadow another person's, text that breaks the
// XML of everyone's answers, names that are not names and rules nobody can follow.
#include "dav_requests.h"
#include "server_database.h"

#include <QFile>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

std::string idOf(const json& id) {
    return std::to_string(id.get<std::int64_t>());
}

// The server's peak resident memory (VmHWM) in MB, from /proc.
long peakMemoryMb(const TestServer& server) {
    QFile status(QStringLiteral("/proc/%1/status").arg(server.processId()));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const auto& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong() / 1024;
    }
    return -1;
}

// Vera keeps "Work"; Mallory shares lists with her and may write into them. Each has a CalDAV
// client with an app password.
struct Setup {
    TestServer server;
    ApiSession vera{server}, mallory{server}, other{server};
    json veraId, malloryId, work;
    std::string veraPassword, malloryPassword;

    Setup() {
        vera.signUp("vera@example.com", "vera", "Vera");
        mallory.signUp("mallory@example.com", "mallory", "Mallory");
        other.signUp("otto@example.com", "otto", "Otto");
        veraId = vera.user["id"];
        malloryId = mallory.user["id"];
        work = vera.post("/categories/", {{"name", "Work"}}).body["id"];
        veraPassword = vera.post("/app-passwords/", {{"name", "Phone"}}).body.value("password", "");
        malloryPassword = mallory.post("/app-passwords/", {{"name", "Phone"}}).body.value("password", "");
    }

    DavSession veraDav() { return DavSession(server, "vera", veraPassword); }
    DavSession malloryDav() { return DavSession(server, "mallory", malloryPassword); }
    std::string listHref(const json& userId, const std::string& segment) const {
        return "/dav/calendars/" + idOf(userId) + "/" + segment + "/";
    }

    // Shares Mallory's group with Vera, who can write into it, and has Vera accept.
    void shareWithVera(const json& groupId) {
        mallory.post("/shares/", {{"email", "vera@example.com"}, {"access", "write"}, {"category", groupId}});
        for (const auto& invitation : vera.get("/invitations/").body)
            vera.post("/invitations/" + idOf(invitation["id"]) + "/accept/");
    }
};

std::string multiget(const std::vector<std::string>& hrefs) {
    std::string body = R"(<?xml version="1.0"?><c:calendar-multiget xmlns:d="DAV:")"
                       R"( xmlns:c="urn:ietf:params:xml:ns:caldav"><d:prop><d:getetag/><c:calendar-data/>)"
                       R"(</d:prop>)";
    for (const auto& href : hrefs)
        body += "<d:href>" + href + "</d:href>";
    return body + "</c:calendar-multiget>";
}

} // namespace

class HostileCalDav : public QObject {
    Q_OBJECT
private slots:
    // One task of some 240 KB, named thousands of times in one report: answered once, in a few
    // hundred KB, while other accounts are served as usual.
    void aMultigetNamingOneTaskOverAndOverIsAnsweredOnce_data() {
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("spelledApart");
        QTest::newRow("2,000 copies") << 2000 << false;
        QTest::newRow("21,000 copies, a full 1 MB body") << 21000 << false;
        QTest::newRow("2,000 spellings of one address") << 2000 << true;
    }
    void aMultigetNamingOneTaskOverAndOverIsAnsweredOnce() {
        QFETCH(int, copies);
        QFETCH(bool, spelledApart);
        Setup s;
        auto dav = s.veraDav();
        const auto list = s.listHref(s.veraId, idOf(s.work));
        std::string filler;
        while (filler.size() < 240 * 1024)
            filler += "X-FILLER:" + std::string(60, 'x') + "\r\n";
        EXPECT_STATUS(dav.put(list + "big.ics", vtodo("big-1", "SUMMARY:Big\r\n" + filler)), 201);

        std::vector<std::string> hrefs;
        for (int i = 0; i < copies; ++i) {
            if (!spelledApart)
                hrefs.push_back(list + "big.ics");
            else // an absolute URL on another host each time, or the name percent-encoded
                hrefs.push_back(i % 2 ? "http://host" + std::to_string(i) + list + "big.ics"
                                      : list + "%62ig.ics");
        }
        const auto body = multiget(hrefs);
        QVERIFY(body.size() <= 1024 * 1024);

        std::atomic<bool> done = false;
        std::atomic<long long> slowestMs = 0;
        std::thread bystander([&] {
            ApiSession otto(s.server);
            otto.signIn("otto");
            while (!done) {
                const auto started = std::chrono::steady_clock::now();
                otto.get("/auth/me/");
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - started)
                                    .count();
                slowestMs = std::max<long long>(slowestMs, ms);
            }
        });
        const auto answer = dav.report(list, body);
        done = true;
        bystander.join();

        EXPECT_STATUS(answer.reply, 207);
        QVERIFY(answer.wellFormed);
        int found = 0;
        for (const auto& response : answer.responses)
            found += response.found.count("urn:ietf:params:xml:ns:caldav calendar-data") > 0;
        QCOMPARE(found, 1);
        QVERIFY2(answer.reply.text.size() < 2 * 1024 * 1024,
                 std::to_string(answer.reply.text.size()).c_str());
        const auto peak = peakMemoryMb(s.server);
        QVERIFY2(peak > 0 && peak < 200, std::to_string(peak).c_str());
        QVERIFY2(slowestMs < 1000, std::to_string(slowestMs).c_str());
    }

    // More distinct tasks than one answer may hold are refused before any is read.
    void aMultigetBeyondItsBoundIsRefused() {
        Setup s;
        const auto list = s.listHref(s.veraId, idOf(s.work));
        std::vector<std::string> hrefs;
        for (int i = 0; i <= 10000; ++i)
            hrefs.push_back(list + std::to_string(i) + ".ics");
        const auto answer = s.veraDav().report(list, multiget(hrefs));
        EXPECT_STATUS(answer.reply, 403);
        QCOMPARE(answer.errorConditions, QStringList{"DAV: number-of-matches-within-limits"});
        QVERIFY(answer.errorMessage.contains("10000"));
    }

    // A list Mallory shares with Vera never takes the address of one of Vera's own, whatever name
    // Mallory gave it: what Vera's phone writes into "Work" stays Vera's.
    void aSharedListCannotShadowAnOwnListsAddress_data() {
        QTest::addColumn<bool>("storedBefore");
        QTest::newRow("named over CalDAV") << false;
        QTest::newRow("a name stored by an older server") << true;
    }
    void aSharedListCannotShadowAnOwnListsAddress() {
        QFETCH(bool, storedBefore);
        Setup s;
        const auto segment = idOf(s.work);
        json decoy;
        if (storedBefore) {
            decoy = s.mallory.post("/categories/", {{"name", "Work"}}).body["id"];
            execOnServerDatabase(s.server, "UPDATE categories SET dav_name = '" + segment +
                                               "' WHERE id = " + idOf(decoy));
        } else {
            const auto made = s.malloryDav().send("MKCALENDAR", s.listHref(s.malloryId, segment));
            EXPECT_STATUS(made, 403);
            QVERIFY(made.text.find("only digits") != std::string::npos);
            decoy = s.mallory.post("/categories/", {{"name", "Work"}}).body["id"];
        }
        s.shareWithVera(decoy);

        auto dav = s.veraDav();
        const auto home = dav.propfind("/dav/calendars/" + idOf(s.veraId) + "/", "1", "<d:displayname/>");
        EXPECT_STATUS(home.reply, 207);
        auto hrefs = home.hrefs();
        hrefs.removeDuplicates();
        QCOMPARE(hrefs.size(), home.hrefs().size());
        QVERIFY(hrefs.contains(QString::fromStdString(s.listHref(s.veraId, idOf(decoy)))));

        EXPECT_STATUS(dav.put(s.listHref(s.veraId, segment) + "new.ics", vtodo("new-1", "SUMMARY:Mine\r\n")),
                      201);
        const auto own = s.vera.get("/todos/?category=" + segment).body;
        QCOMPARE(own.size(), std::size_t(1));
        QCOMPARE(own[0]["title"], json("Mine"));
        QCOMPARE(own[0]["access"], json("owner"));
        QCOMPARE(s.mallory.get("/todos/?category=" + idOf(decoy)).body, json::array());
    }

    // What a writer of a shared list puts in a task is served to every member inside XML: nothing
    // XML cannot carry gets in, and what came in by the app's own road is left out of the XML.
    void controlCharactersNeverBreakAnotherMembersAnswers_data() {
        QTest::addColumn<QByteArray>("lines");
        QTest::newRow("in the summary") << QByteArray("SUMMARY:Pay\x01 rent\r\n");
        QTest::newRow("in a property kept as it came") << QByteArray("SUMMARY:Pay\r\nX-OTHER:a\x1b[31mb\r\n");
        QTest::newRow("bytes that are not UTF-8") << QByteArray("SUMMARY:Pay \xff\xfe\r\n");
    }
    void controlCharactersNeverBreakAnotherMembersAnswers() {
        QFETCH(QByteArray, lines);
        Setup s;
        const auto shared = s.mallory.post("/categories/", {{"name", "Team"}}).body["id"];
        s.shareWithVera(shared);
        auto dav = s.veraDav();
        const auto list = s.listHref(s.veraId, idOf(shared));
        const auto put = readDav(dav.put(list + "bad.ics", vtodo("bad-1", lines.toStdString())));
        EXPECT_STATUS(put.reply, 403);
        QCOMPARE(put.errorConditions, QStringList{"urn:ietf:params:xml:ns:caldav valid-calendar-data"});
        QVERIFY(!put.errorMessage.isEmpty());

        // The app's own road takes such a title; the XML still holds.
        EXPECT_STATUS(s.vera.post("/todos/", {{"title", "Pay\x01\x1b rent"}, {"category", shared}}), 201);
        const auto query = s.malloryDav().report(
            s.listHref(s.malloryId, idOf(shared)),
            R"(<c:calendar-query xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav"><d:prop>)"
            R"(<c:calendar-data/></d:prop><c:filter><c:comp-filter name="VCALENDAR"/></c:filter>)"
            R"(</c:calendar-query>)");
        EXPECT_STATUS(query.reply, 207);
        QVERIFY(query.wellFormed);
        QCOMPARE(query.responses.size(), std::size_t(1));
        QVERIFY(query.responses[0]
                    .found.at("urn:ietf:params:xml:ns:caldav calendar-data")
                    .text.contains("Pay rent"));
    }

    void namesThatAreNotNamesAreRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("..") << "%2E%2E";
        QTest::newRow(".") << ".";
        QTest::newRow("NUL") << "a%00b.ics";
        QTest::newRow("escape") << "a%1Bb.ics";
        QTest::newRow("256 bytes") << QString(252, 'n') + ".ics";
    }
    void namesThatAreNotNamesAreRefused() {
        QFETCH(QString, name);
        Setup s;
        auto dav = s.veraDav();
        const auto list = s.listHref(s.veraId, idOf(s.work));
        const auto put = dav.put(list + name.toStdString(), vtodo("n-1", "SUMMARY:Named\r\n"));
        QVERIFY2(put.status == 400 || put.status == 404, describe(put).constData());
        QCOMPARE(s.vera.get("/todos/?category=" + idOf(s.work)).body, json::array());
        const auto made =
            dav.send("MKCALENDAR", "/dav/calendars/" + idOf(s.veraId) + "/" + name.toStdString() + "/");
        QVERIFY2(made.status == 403 || made.status == 404, describe(made).constData());
        QCOMPARE(s.vera.get("/categories/").body.size(), std::size_t(1));
    }

    // A rule the server cannot follow is not stored to be unrolled by every other client.
    void rulesTheServerCannotFollowAreRefused_data() {
        QTest::addColumn<QString>("lines");
        QString everySecond;
        for (int second = 0; second < 60; ++second)
            everySecond += (second ? "," : "") + QString::number(second);
        QTest::newRow("by the second, a million times")
            << "DUE:20270301T090000\r\nRRULE:FREQ=SECONDLY;COUNT=1000000;BYSECOND=" + everySecond;
        QTest::newRow("by the hour") << "DUE:20270301T090000\r\nRRULE:FREQ=HOURLY";
        QTest::newRow("without a due date") << "RRULE:FREQ=MINUTELY;COUNT=100000";
        QTest::newRow("a series from the year 1")
            << "DUE;VALUE=DATE:00010101\r\nRRULE:FREQ=DAILY;BYMONTH=2;BYMONTHDAY=29;BYDAY=MO";
    }
    void rulesTheServerCannotFollowAreRefused() {
        QFETCH(QString, lines);
        Setup s;
        const auto put =
            readDav(s.veraDav().put(s.listHref(s.veraId, idOf(s.work)) + "r.ics",
                                    vtodo("r-1", "SUMMARY:Rule\r\n" + lines.toStdString() + "\r\n")));
        EXPECT_STATUS(put.reply, 403);
        QCOMPARE(put.errorConditions,
                 QStringList{"urn:ietf:params:xml:ns:caldav valid-calendar-object-resource"});
        QVERIFY(!put.errorMessage.isEmpty());
        QCOMPARE(s.vera.get("/todos/?category=" + idOf(s.work)).body, json::array());
    }
};

QTEST_GUILESS_MAIN(HostileCalDav)
#include "tst_hostile_caldav.moc"
