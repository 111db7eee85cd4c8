// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWindow>

WindowPlacement::WindowPlacement(QWindow* window, QString path, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_path(std::move(path)) {
    // A drag moves the window many times a second; the place is written once it rests.
    m_calm.setSingleShot(true);
    m_calm.setInterval(500);
    connect(&m_calm, &QTimer::timeout, this, &WindowPlacement::save);
    connect(window, &QWindow::xChanged, &m_calm, qOverload<>(&QTimer::start));
    connect(window, &QWindow::yChanged, &m_calm, qOverload<>(&QTimer::start));
}

void WindowPlacement::restore() {
    QSettings settings(m_path, QSettings::IniFormat);
    if (!settings.contains(QStringLiteral("x")) || !settings.contains(QStringLiteral("y")))
        return;
    const QPoint place(settings.value(QStringLiteral("x")).toInt(),
                       settings.value(QStringLiteral("y")).toInt());
    // A screen that is gone since must not leave the widget out of sight.
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().contains(place)) {
            m_window->setPosition(place);
            return;
        }
    }
}

void WindowPlacement::save() {
    QSettings settings(m_path, QSettings::IniFormat);
    settings.setValue(QStringLiteral("x"), m_window->x());
    settings.setValue(QStringLiteral("y"), m_window->y());
}
