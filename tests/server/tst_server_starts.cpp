#include "test_server.h"

#include <QtTest>
#include <httplib.h>

class ServerStarts : public QObject {
    Q_OBJECT
private slots:
    void answersOnLoopback() {
        TestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        httplib::Client client(server.host().toStdString(), server.port());
        auto response = client.Get("/api/todos/");
        QVERIFY(response);
        QCOMPARE(response->status, 401);
    }
};

QTEST_GUILESS_MAIN(ServerStarts)
#include "tst_server_starts.moc"
