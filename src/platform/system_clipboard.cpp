/*
 * Reads and writes the desktop clipboard, not the X11 mouse selection; without an application,
 * writing is logged and dropped and reading gives an empty string.
 */
#include "platform/system_clipboard.h"

#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>

void SystemClipboard::setText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        qDebug() << "Clipboard unavailable: no application";
        return;
    }
    clipboard->setText(text, QClipboard::Clipboard);
}

QString SystemClipboard::text() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text(QClipboard::Clipboard) : QString();
}

Clipboard* SystemClipboard::instance() {
    // Built on the first call and owned here; callers must not delete it.
    static SystemClipboard clipboard;
    return &clipboard;
}
