// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A loopback relay in front of a test server that can lose answers: the request reaches the
// server (which acts on it), but the client never hears back, as on a train going into a tunnel.

#include <QByteArray>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

class DroppingProxy : public QTcpServer {
public:
    explicit DroppingProxy(quint16 serverPort)
        : m_serverPort(serverPort) {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, &DroppingProxy::relayNext);
    }

    QString apiUrl() const { return QStringLiteral("http://127.0.0.1:%1/api").arg(serverPort()); }
    // The answers to the next `count` requests of `method` ("POST", "PATCH", "DELETE") are lost:
    // the client's connection closes once the server has answered.
    void dropAnswers(const QByteArray& method, int count) {
        m_method = method + ' ';
        m_toDrop = count;
    }
    int dropped() const { return m_dropped; }

private:
    void relayNext() {
        while (QTcpSocket* client = nextPendingConnection()) {
            auto* server = new QTcpSocket(client);
            server->connectToHost(QHostAddress::LocalHost, m_serverPort);
            // Whether the request now on its way is one whose answer is lost.
            auto* dropping = new bool(false);
            connect(client, &QObject::destroyed, [dropping] { delete dropping; });
            connect(client, &QTcpSocket::readyRead, server, [this, client, server, dropping] {
                const QByteArray bytes = client->readAll();
                if (m_toDrop > 0 && bytes.startsWith(m_method)) {
                    --m_toDrop;
                    *dropping = true;
                }
                server->write(bytes);
            });
            connect(server, &QTcpSocket::readyRead, client, [this, client, server, dropping] {
                const QByteArray bytes = server->readAll();
                if (*dropping) {
                    ++m_dropped;
                    client->abort();
                    client->deleteLater();
                    return;
                }
                client->write(bytes);
            });
            connect(server, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
            connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        }
    }

    quint16 m_serverPort;
    QByteArray m_method;
    int m_toDrop = 0;
    int m_dropped = 0;
};
