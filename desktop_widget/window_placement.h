// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QWindow;

// Remembers where the user put the widget, in a small file of the widget's own, and puts it back
// there on the next start.
class WindowPlacement : public QObject {
    Q_OBJECT
public:
    WindowPlacement(QWindow* window, QString path, QObject* parent = nullptr);

    // Moves the window to the stored place, when there is one that lies on a screen.
    void restore();

private:
    void save();

    QWindow* m_window;
    QString m_path;
    QTimer m_calm;
};
