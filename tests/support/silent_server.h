// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A loopback server that takes every connection and never says a word: a service that hangs.

#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

class SilentServer : public QTcpServer {
public:
    SilentServer() {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection())
                m_held.append(socket);
        });
    }
    QString apiUrl() const { return QStringLiteral("http://127.0.0.1:%1/api").arg(serverPort()); }
    // How many connections it holds open, unanswered.
    qsizetype held() const { return m_held.size(); }

private:
    QList<QTcpSocket*> m_held;
};
