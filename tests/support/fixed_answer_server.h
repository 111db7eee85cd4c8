// SPDX-FileCopyrightText: 2027 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A loopback server that answers every request with one fixed HTTP answer and counts the requests:
// a web server that is not brenu, or a brenu that says what a test needs. Given a certificate and
// key it speaks TLS, as a server whose certificate the client has no reason to trust.

#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

class FixedAnswerServer : public QObject {
public:
    FixedAnswerServer(QByteArray status, QByteArray contentType, QByteArray body)
        : m_answer("HTTP/1.1 " + status + "\r\nContent-Type: " + contentType +
                   "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size()) +
                   "\r\n\r\n" + body) {}

    // Listens on loopback; with `certificate` and `key` (PEM) over TLS.
    bool start(const QByteArray& certificate = {}, const QByteArray& key = {}) {
        if (certificate.isEmpty()) {
            m_server = std::make_unique<QTcpServer>();
        } else {
            auto tls = std::make_unique<QSslServer>();
            QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
            configuration.setLocalCertificate(QSslCertificate(certificate));
            configuration.setPrivateKey(QSslKey(key, QSsl::Rsa));
            tls->setSslConfiguration(configuration);
            m_server = std::move(tls);
            m_tls = true;
        }
        connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = m_server->nextPendingConnection())
                serve(socket);
        });
        return m_server->listen(QHostAddress::LocalHost);
    }

    QString origin(const QString& host = QStringLiteral("127.0.0.1")) const {
        return QStringLiteral("%1://%2:%3").arg(m_tls ? u"https" : u"http", host).arg(m_server->serverPort());
    }
    quint16 port() const { return m_server->serverPort(); }
    int requests() const { return m_requests; }

private:
    void serve(QTcpSocket* socket) {
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            m_received += socket->readAll();
            if (!m_received.contains("\r\n\r\n"))
                return;
            m_received.clear();
            ++m_requests;
            socket->write(m_answer);
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    std::unique_ptr<QTcpServer> m_server;
    QByteArray m_answer;
    QByteArray m_received;
    bool m_tls = false;
    int m_requests = 0;
};
