// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The work of the root gate that is not layout: once its first frame is on screen it asks for
// notification permission and then checks for an update, each only while the gate still exists.
class AuthGateController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool firstFrameHandled READ firstFrameHandled NOTIFY firstFrameHandledChanged)

public:
    using QObject::QObject;

    bool firstFrameHandled() const { return m_firstFrameHandled; }

    // Called for every frame the window swaps; only the first one counts.
    Q_INVOKABLE void frameShown();

signals:
    void firstFrameHandledChanged();

private:
    void afterFirstFrame();

    bool m_firstFrameSeen = false;
    bool m_firstFrameHandled = false;
};
