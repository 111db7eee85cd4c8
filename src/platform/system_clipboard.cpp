// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/system_clipboard.h"
#include "platform/log_categories.h"

#include <QClipboard>
#include <QGuiApplication>

// Hands text to and from the desktop's clipboard, asking Qt for it on each call. When Qt gives
// none, a copy is logged and dropped, and a read returns an empty string.
void SystemClipboard::setText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        qCDebug(lcDesktop) << "Clipboard unavailable: no application";
        return;
    }
    clipboard->setText(text, QClipboard::Clipboard);
}

QString SystemClipboard::text() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text(QClipboard::Clipboard) : QString();
}

// The pointer is borrowed: callers must not delete it.
Clipboard* SystemClipboard::instance() {
    static SystemClipboard clipboard;
    return &clipboard;
}
