// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "parse_exception.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

// A task or group in the trash, as the service lists it: what it was called and when it went.
class DeletedItem {
    Q_GADGET
    Q_PROPERTY(int id READ id CONSTANT)
    Q_PROPERTY(bool isGroup READ isGroup CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString detail READ detail CONSTANT)
    Q_PROPERTY(QString color READ color CONSTANT)
    Q_PROPERTY(QDateTime deletedAt READ deletedAt CONSTANT)

public:
    DeletedItem() = default;

    // Throws ParseException on a field of the wrong type or a missing id, name or time.
    static DeletedItem taskFromJson(const QJsonObject& json);
    static DeletedItem groupFromJson(const QJsonObject& json);

    int id() const { return m_id; }
    bool isGroup() const { return m_isGroup; }
    // The task's title or the group's name.
    QString name() const { return m_name; }
    // "In Family", "With 3 tasks", or empty.
    QString detail() const { return m_detail; }
    // The group's colour text; empty for a task.
    QString color() const { return m_color; }
    QDateTime deletedAt() const { return m_deletedAt; }

    friend bool operator==(const DeletedItem&, const DeletedItem&) = default;

private:
    int m_id = 0;
    bool m_isGroup = false;
    QString m_name;
    QString m_detail;
    QString m_color;
    QDateTime m_deletedAt;
};

// The whole trash: groups and tasks together, the newest delete first.
QList<DeletedItem> deletedItemsFromAnswer(const QJsonObject& answer);

Q_DECLARE_METATYPE(DeletedItem)
