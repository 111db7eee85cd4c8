// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accounts/mail_outbox.h"
#include "http/server_log.h"

#include <curl/curl.h>

#include <cstring>

namespace {

constexpr std::size_t kQueueLimit = 1000;
constexpr long kSendTimeoutSeconds = 30;

// Header values come from our own texts and checked addresses; a line break would still let one
// header write another, so none gets through.
std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return text;
}

struct Payload {
    std::string text;
    std::size_t sent = 0;
};

std::size_t readPayload(char* buffer, std::size_t size, std::size_t count, void* data) {
    auto* payload = static_cast<Payload*>(data);
    const std::size_t room = size * count;
    const std::size_t left = payload->text.size() - payload->sent;
    const std::size_t n = left < room ? left : room;
    std::memcpy(buffer, payload->text.data() + payload->sent, n);
    payload->sent += n;
    return n;
}

// Lines of a message end in CRLF, and a line that is a lone "." would end it early.
std::string smtpBody(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '.')
            line.insert(line.begin(), '.');
        out += line + "\r\n";
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

} // namespace

MailOutbox::MailOutbox(std::string smtpUrl, std::string from)
    : m_smtpUrl(std::move(smtpUrl))
    , m_from(std::move(from)) {
    if (enabled())
        m_thread = std::thread([this] { work(); });
}

MailOutbox::~MailOutbox() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void MailOutbox::post(Mail mail) {
    if (!enabled())
        return;
    {
        std::lock_guard lock(m_mutex);
        if (m_queue.size() >= kQueueLimit) {
            logLine(LogLevel::Warning, "mail", "Mail queue full; a message was dropped");
            return;
        }
        m_queue.push_back(std::move(mail));
    }
    m_wake.notify_one();
}

void MailOutbox::work() {
    for (;;) {
        Mail mail;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty())
                return; // stopping, with nothing left to send
            mail = std::move(m_queue.front());
            m_queue.pop_front();
        }
        send(mail);
    }
}

bool MailOutbox::send(const Mail& mail) const {
    CURL* curl = curl_easy_init();
    if (!curl)
        return false;
    Payload payload;
    payload.text = "From: " + oneLine(m_from) + "\r\nTo: " + oneLine(mail.to) +
                   "\r\nSubject: " + oneLine(mail.subject) +
                   "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n"
                   "Content-Transfer-Encoding: 8bit\r\n\r\n" +
                   smtpBody(mail.body);
    const std::string from = "<" + oneLine(m_from) + ">";
    curl_slist* recipients = curl_slist_append(nullptr, ("<" + oneLine(mail.to) + ">").c_str());
    curl_easy_setopt(curl, CURLOPT_URL, m_smtpUrl.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readPayload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &payload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    // STARTTLS whenever the server offers it; smtps:// URLs are encrypted from the start.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kSendTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    const CURLcode result = curl_easy_perform(curl);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    if (result != CURLE_OK) {
        logLine(LogLevel::Error, "mail", "Sending a mail failed: %s", curl_easy_strerror(result));
        return false;
    }
    return true;
}
