// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the user reads for each kind of failure: the service's sentence as it was sent, ours for
// everything else, and never the words of a network layer, a parser or a database.
#include "models/records/parse_exception.h"
#include "platform/document_files.h"
#include "services/net/api_exception.h"
#include "services/net/failure_sentence.h"
#include "services/sync/local_store.h"

#include <QLoggingCategory>
#include <QTest>

#include <functional>

using Thrower = std::function<void()>;
// Registers the callable with the meta-type system, so a QTest column can hold it and QFETCH can
// hand it back.
Q_DECLARE_METATYPE(Thrower)

class TestFailureSentence : public QObject {
    Q_OBJECT

private slots:
    // Each row holds a callable that throws, not an exception object, so the test catches a real
    // throw with its own type intact. An empty `otherwise` means the caller offers no sentence,
    // and such rows are also checked through an exception_ptr.
    void eachFailureHasItsSentence_data() {
        QTest::addColumn<Thrower>("fail");
        QTest::addColumn<QString>("otherwise");
        QTest::addColumn<QString>("sentence");

        const QString unreachable = QStringLiteral("Could not reach the server. Check your connection.");
        const QString undone = QStringLiteral("That could not be undone.");
        QTest::newRow("the service refused")
            << Thrower([] { throw ApiException(QStringLiteral("That username is taken.")); }) << QString()
            << "That username is taken.";
        // The caller's sentence is passed here too and must lose: a lost connection is named as
        // such whatever the caller was doing.
        QTest::newRow("no connection")
            << Thrower([] { throw TransportException(QStringLiteral("Connection refused")); }) << undone
            << unreachable;
        QTest::newRow("an answer that is not JSON")
            << Thrower([] { throw ParseException(QStringLiteral("The answer is not JSON: <html>")); })
            << QString() << "The server's answer could not be read. Try again later.";
        QTest::newRow("the local copy")
            << Thrower([] { throw LocalStoreError("database or disk is full"); }) << QString()
            << "Could not save on this computer. Check that the disk has room.";
        // Unlike the local copy's error above, this text is expected word for word, path and
        // reason included.
        QTest::newRow("a file the user chose")
            << Thrower([] { throw FileError("Could not read /tmp/x.pdf: Permission denied"); }) << QString()
            << "Could not read /tmp/x.pdf: Permission denied";
        // The same runtime_error is thrown in this row and the next, so only `otherwise` decides
        // the outcome: it is used when given, and the unreachable sentence stands in when it is
        // empty. The library's own text appears in neither.
        QTest::newRow("anything else, with a sentence of the caller's")
            << Thrower([] { throw std::runtime_error("basic_string::_M_create"); }) << undone << undone;
        QTest::newRow("anything else") << Thrower([] { throw std::runtime_error("basic_string::_M_create"); })
                                       << QString() << unreachable;
    }

    void eachFailureHasItsSentence() {
        QFETCH(Thrower, fail);
        QFETCH(QString, otherwise);
        QFETCH(QString, sentence);
        try {
            // Every row must leave by the catch. A callable that returned normally would reach
            // QFAIL instead of passing unchecked.
            fail();
            QFAIL("nothing was thrown");
        } catch (const std::exception& error) {
            QCOMPARE(failureSentence(error, u"Testing", otherwise), sentence);
        }
        // The same through an exception_ptr, as a store hands a failure on (no caller's sentence).
        if (otherwise.isEmpty()) {
            // Throws a second time because std::current_exception() only yields the failure while
            // a handler for it is active.
            try {
                fail();
            } catch (...) {
                QCOMPARE(failureSentence(std::current_exception(), u"Testing"), sentence);
            }
        }
    }

    // The details go to the debug log under brenu.net, which can be silenced on its own.
    void theDetailsGoToTheNetworkPartOfTheLog() {
        // Static because a Qt message handler is a plain function pointer: the lambda may use a
        // static but cannot capture a local. It outlives the call, hence the clear.
        static QStringList lines;
        lines.clear();
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& message) {
                // The category is put before the text, so the comparison below checks where the
                // message went as well as what it said.
                lines.append(QString::fromLatin1(context.category) + QLatin1Char(' ') + message);
            });
        const TransportException lost(QStringLiteral("Connection refused"));
        failureSentence(lost, u"Saving the week");
        // Turns off debug output for this one category, so the call that follows must add no line.
        QLoggingCategory::setFilterRules(QStringLiteral("brenu.net.debug=false"));
        failureSentence(lost, u"Saving the name");
        // Rules and handler are put back before the comparison, because a failing QCOMPARE returns
        // at once and would leave both in force for the tests after it.
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(previous);
        QCOMPARE(lines, QStringList{QStringLiteral("brenu.net Saving the week failed: Connection refused")});
    }

    void somethingThatIsNoExceptionReadsAsUnreachable() {
        try {
            // An int does not derive from std::exception, so it can only arrive through the
            // exception_ptr form of the function.
            throw 42;
        } catch (...) {
            QCOMPARE(failureSentence(std::current_exception(), u"Testing"),
                     QStringLiteral("Could not reach the server. Check your connection."));
        }
    }
};

QTEST_GUILESS_MAIN(TestFailureSentence)
#include "tst_failure_sentence.moc"
