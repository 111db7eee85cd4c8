// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/clipboard.h"

// The desktop's clipboard through Qt; needs a running QGuiApplication.
class SystemClipboard : public Clipboard {
public:
    void setText(const QString& text) override;
    QString text() const override;

    // The one instance screens use unless a test hands them another.
    static Clipboard* instance();
};
