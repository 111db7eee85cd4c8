// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The task list is written as JSON text directly; it must read exactly as the JSON library would
// have written it, whatever the stored text holds.
#include "http/json_writer.h"

#include <QtTest>
#include <nlohmann/json.hpp>

#include <string>

class JsonWriterTest : public QObject {
    Q_OBJECT
private slots:
    void textMatchesTheJsonLibrary_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("plain") << QByteArray("Buy milk");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("quotes and backslashes") << QByteArray(R"(say "hi" \ C:\path)");
        QTest::newRow("control characters") << QByteArray("a\nb\tc\rd\be\ff\x01g\x1fh\x7f", 17);
        // The length is passed because QByteArray would otherwise stop at the first NUL and test
        // only "a".
        QTest::newRow("nul inside") << QByteArray("a\0b", 3);
        QTest::newRow("two to four byte characters") << QByteArray("Grüße, 日本, 🎉");
        QTest::newRow("lone continuation byte") << QByteArray("a\x80z");
        QTest::newRow("truncated sequence at the end") << QByteArray("ab\xE6\x97");
        // The literal is split because A and B are hex digits: written in one piece, \x97A would
        // be read as a single escape.
        QTest::newRow("sequence cut short by a letter") << QByteArray("\xE6\x97"
                                                                      "A\xF0\x9F"
                                                                      "B");
        // C0 AF is a two-byte spelling of "/", which UTF-8 forbids, so it must be replaced and not
        // decoded to a slash.
        QTest::newRow("overlong encoding") << QByteArray("\xC0\xAF!");
        QTest::newRow("surrogate half") << QByteArray("\xED\xA0\x80.");
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80.");
        QTest::newRow("invalid lead byte") << QByteArray("\xFF\xFEok");
    }
    void textMatchesTheJsonLibrary() {
        QFETCH(QByteArray, text);
        const std::string value = text.toStdString();
        std::string written;
        JsonWriter out(written);
        out.beginObject();
        out.member("t", value);
        out.endObject();
        const nlohmann::json tree = {{"t", value}};
        // Compact output with UTF-8 left unescaped. The replace handler puts U+FFFD where bytes
        // are invalid; the default one would throw. Both sides must also agree on how many
        // replacements a broken sequence gets.
        QCOMPARE(written, tree.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }

    void structureMatchesTheJsonLibrary() {
        std::string written;
        JsonWriter out(written);
        out.beginArray();
        for (int i = 0; i < 2; ++i) {
            out.beginObject();
            // Members in name order, as the library writes them.
            out.member("done", i == 1);
            out.member("due", std::optional<std::string>());
            // Gives 0 in the first object and -42 in the second, covering zero and a negative
            // number.
            out.member("id", std::int64_t(-42) * i);
            out.key("list");
            out.beginArray();
            out.endArray();
            out.key("nested");
            out.beginArray();
            out.value(std::int64_t(1));
            // Raw text goes in unchanged but still counts as an element, so commas are needed on
            // both sides: [1,{"a":2},null].
            out.raw("{\"a\":2}");
            out.null();
            out.endArray();
            out.member("time", std::optional<std::string>("09:30"));
            out.endObject();
        }
        out.endArray();
        const auto parsed = nlohmann::json::parse(written);
        // Parsing throws on malformed text, and dumping sorts the members and drops spacing. The
        // texts therefore match only if the writer's commas, order and compactness are the
        // library's own.
        QCOMPARE(written, parsed.dump());
        QCOMPARE(parsed[1]["id"], nlohmann::json(-42));
        QCOMPARE(parsed[0]["due"], nlohmann::json(nullptr));
        QCOMPARE(parsed[1]["nested"][1]["a"], nlohmann::json(2));
    }
};

QTEST_GUILESS_MAIN(JsonWriterTest)
#include "tst_json_writer.moc"
