// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A mail server on loopback that accepts every message and keeps it: enough SMTP for the server's
// confirmation mails, and nothing leaves the machine. Runs on the test's event loop, so wait for
// mail with QTRY_*.

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

class SmtpSink : public QObject {
public:
    SmtpSink() {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    QString url() const { return QStringLiteral("smtp://127.0.0.1:%1").arg(m_server.serverPort()); }
    // Each whole message as sent: headers, blank line, body.
    const QList<QByteArray>& messages() const { return m_messages; }

private:
    void serve(QTcpSocket* socket) {
        socket->write("220 sink ready\r\n");
        auto inData = std::make_shared<bool>(false);
        auto message = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, inData, message] {
            while (socket->canReadLine()) {
                const QByteArray line = socket->readLine();
                if (*inData) {
                    if (line == ".\r\n") {
                        *inData = false;
                        m_messages.append(*message);
                        message->clear();
                        socket->write("250 kept\r\n");
                    } else {
                        message->append(line);
                    }
                    continue;
                }
                const QByteArray verb = line.left(4).toUpper();
                if (verb == "DATA") {
                    *inData = true;
                    socket->write("354 go on\r\n");
                } else if (verb == "QUIT") {
                    socket->write("221 bye\r\n");
                    socket->disconnectFromHost();
                } else {
                    socket->write("250 ok\r\n");
                }
            }
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QTcpServer m_server;
    QList<QByteArray> m_messages;
};
