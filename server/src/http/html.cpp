// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "http/html.h"

#include "http/http_message.h"

// Builds a complete HTML page as a string and fills an HttpResponse with it. htmlPage passes the
// title through escapeHtml but inserts the body unchanged, so a caller must escape each piece of
// outside text before putting tags around it. sendHtml takes the finished page and adds the
// headers.
std::string escapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the input, so the "&" of an entity just written is not escaped again: a<b&c
    // becomes a&lt;b&amp;c.
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string htmlPage(std::string_view title, std::string_view bodyHtml) {
    std::string page = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="robots" content="noindex">
<title>)";
    page += escapeHtml(title);
    page += R"( · brenu</title>
<style>
body{font-family:Roboto,system-ui,sans-serif;background:#f8fafc;color:#0f172a;margin:0;padding:32px 16px}
main{max-width:640px;margin:0 auto}
h1{font-size:24px;font-weight:800;margin:0 0 4px}
.sub{color:#64748b;margin:0 0 24px}
ul{list-style:none;padding:0;margin:0}
li{background:#fff;border:1px solid #e2e8f0;border-radius:12px;padding:12px 16px;margin-bottom:8px}
.title{font-weight:600}
.done .title{text-decoration:line-through;color:#94a3b8}
.meta{color:#64748b;font-size:13px;margin-top:4px}
.notes{white-space:pre-wrap;font-size:14px;margin-top:6px}
.p1{color:#10b981}.p2{color:#f59e0b}.p3{color:#f43f5e}
footer{color:#94a3b8;font-size:12px;margin-top:24px}
</style>
</head>
<body><main>
)";
    page += bodyHtml;
    page += "\n<footer>Shared read-only with brenu.</footer>\n</main></body></html>\n";
    return page;
}

void sendHtml(HttpResponse& res, int status, const std::string& html) {
    res.status = status;
    res.setHeader("Cache-Control", "no-store");
    res.setHeader("X-Robots-Tag", "noindex");
    res.setHeader("Referrer-Policy", "no-referrer");
    res.setHeader("X-Content-Type-Options", "nosniff");
    // The style exception lets the page's inline style block apply; under default-src 'none' alone
    // the browser would show the page unstyled.
    res.setHeader("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
    // setBody also sets Content-Type, replacing an earlier value.
    res.setBody(html, "text/html; charset=utf-8");
}
