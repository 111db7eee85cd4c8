// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A loopback relay in front of a test server that fails as networks do, decided request by
// request: the request never reaches the server, or it does and the answer is lost (the server
// acted, the client never heard), or the connection is reset; or the whole way is down.

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <random>

class FaultyProxy : public QTcpServer {
public:
    enum class Fault { None, DropRequest, DropAnswer, Reset };

    FaultyProxy(quint16 serverPort, unsigned seed)
        : m_serverPort(serverPort)
        , m_random(seed) {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, &FaultyProxy::relayNext);
    }

    QString apiUrl() const { return QStringLiteral("http://127.0.0.1:%1/api").arg(serverPort()); }
    // Down: every connection closes at once, as with no network.
    void setDown(bool down) { m_down = down; }
    bool down() const { return m_down; }
    // The share of requests (0 to 1) that meet one of the faults, each as likely as the others.
    void setFaultRate(double rate) { m_rate = rate; }
    int faults() const { return m_faults; }

private:
    Fault nextFault() {
        if (std::uniform_real_distribution<double>(0, 1)(m_random) >= m_rate)
            return Fault::None;
        ++m_faults;
        return static_cast<Fault>(1 + std::uniform_int_distribution<int>(0, 2)(m_random));
    }

    static bool startsRequest(const QByteArray& bytes) {
        for (const char* method : {"GET ", "POST ", "PATCH ", "PUT ", "DELETE "}) {
            if (bytes.startsWith(method))
                return true;
        }
        return false;
    }

    void relayNext() {
        while (QTcpSocket* client = nextPendingConnection()) {
            if (m_down) {
                client->abort();
                client->deleteLater();
                continue;
            }
            auto* server = new QTcpSocket(client);
            server->connectToHost(QHostAddress::LocalHost, m_serverPort);
            auto* fault = new Fault(Fault::None);
            connect(client, &QObject::destroyed, [fault] { delete fault; });
            const auto cut = [client] {
                client->abort();
                client->deleteLater();
            };
            connect(client, &QTcpSocket::readyRead, server, [this, client, server, fault, cut] {
                const QByteArray bytes = client->readAll();
                if (m_down) {
                    cut();
                    return;
                }
                if (startsRequest(bytes))
                    *fault = nextFault();
                if (*fault == Fault::DropRequest || *fault == Fault::Reset) {
                    // Reset: half the request went, and the server never sees it whole.
                    if (*fault == Fault::Reset)
                        server->write(bytes.left(bytes.size() / 2));
                    cut();
                    return;
                }
                server->write(bytes);
            });
            connect(server, &QTcpSocket::readyRead, client, [this, client, server, fault, cut] {
                const QByteArray bytes = server->readAll();
                if (*fault == Fault::DropAnswer || m_down) {
                    cut();
                    return;
                }
                client->write(bytes);
            });
            connect(server, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
            connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        }
    }

    quint16 m_serverPort;
    std::mt19937 m_random;
    bool m_down = false;
    double m_rate = 0;
    int m_faults = 0;
};
