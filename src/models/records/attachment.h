// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "parse_exception.h"

#include <QJsonObject>
#include <QMetaType>
#include <QObject>
#include <QString>

// A file attached to a task. `url` is the absolute address the file is downloaded from.
class Attachment {
    Q_GADGET
    Q_PROPERTY(int id READ id CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString sizeLabel READ sizeLabel CONSTANT)
    Q_PROPERTY(QString contentType READ contentType CONSTANT)
    Q_PROPERTY(QString url READ url CONSTANT)

public:
    Attachment() = default;

    // Throws ParseException on a field of the wrong JSON type.
    static Attachment fromJson(const QJsonObject& json);

    int id() const { return m_id; }
    QString name() const { return m_name; }
    // The service's readable size ("1.2 MB"), shown as it comes.
    QString sizeLabel() const { return m_sizeLabel; }
    QString contentType() const { return m_contentType; }
    QString url() const { return m_url; }

    friend bool operator==(const Attachment&, const Attachment&) = default;

private:
    int m_id = 0;
    QString m_name;
    QString m_sizeLabel;
    QString m_contentType;
    QString m_url;
};

Q_DECLARE_METATYPE(Attachment)
