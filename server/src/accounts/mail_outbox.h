// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

struct Mail {
    std::string to;
    std::string subject;
    std::string body; // plain text
};

// Mail sent over SMTP (libcurl) from a thread of its own, so that no request waits on a mail
// server. Without an SMTP URL nothing is sent and enabled() is false. A failed message is logged
// (recipient left out) and dropped: the user can ask for another.
class MailOutbox {
public:
    // `smtpUrl` as libcurl takes it: smtp://host:port, smtps://user:password@host. `from` is the
    // sender's address.
    MailOutbox(std::string smtpUrl, std::string from);
    ~MailOutbox();
    MailOutbox(const MailOutbox&) = delete;
    MailOutbox& operator=(const MailOutbox&) = delete;

    bool enabled() const { return !m_smtpUrl.empty(); }
    // Queues the message; dropped with a log line when the queue is full or mail is off.
    void post(Mail mail);

private:
    void work();
    bool send(const Mail& mail) const;

    const std::string m_smtpUrl;
    const std::string m_from;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Mail> m_queue;
    bool m_stopping = false;
    std::thread m_thread;
};
