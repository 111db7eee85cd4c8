// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/clipboard.h"

// A clipboard for tests: keeps the last text and counts how often it was set.
class InMemoryClipboard : public Clipboard {
public:
    void setText(const QString& text) override {
        m_text = text;
        ++writes;
    }
    QString text() const override { return m_text; }

    int writes = 0;

private:
    QString m_text;
};
