// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "parse_exception.h"

#include <QJsonObject>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>

// A group of tasks. Groups nest one level: a group has at most a parent, never a grandparent.
class Category {
    Q_GADGET
    Q_PROPERTY(int id READ id CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString color READ color CONSTANT)
    Q_PROPERTY(int todoCount READ todoCount CONSTANT)
    Q_PROPERTY(QVariant parent READ parentOrNull CONSTANT)
    Q_PROPERTY(QVariant parentName READ parentNameOrNull CONSTANT)
    Q_PROPERTY(QString access READ access CONSTANT)
    Q_PROPERTY(bool isShared READ isShared CONSTANT)
    Q_PROPERTY(int shareCount READ shareCount CONSTANT)
    Q_PROPERTY(QVariant ownerName READ ownerNameOrNull CONSTANT)
    Q_PROPERTY(bool canEdit READ canEdit CONSTANT)
    Q_PROPERTY(bool isMine READ isMine CONSTANT)
    Q_PROPERTY(bool sharedWithMe READ sharedWithMe CONSTANT)
    Q_PROPERTY(QString colorValue READ colorValueName CONSTANT)
    Q_PROPERTY(QString pathLabel READ pathLabel CONSTANT)

public:
    Category() = default;

    // Throws ParseException on a field of the wrong JSON type or a missing "id" or "name".
    static Category fromJson(const QJsonObject& json);

    int id() const { return m_id; }
    QString name() const { return m_name; }
    QString color() const { return m_color; }
    int todoCount() const { return m_todoCount; }
    std::optional<int> parent() const { return m_parent; }
    std::optional<QString> parentName() const { return m_parentName; }
    QString access() const { return m_access; }
    bool isShared() const { return m_isShared; }
    int shareCount() const { return m_shareCount; }
    std::optional<QString> ownerName() const { return m_ownerName; }

    bool canEdit() const;
    bool isMine() const;
    bool sharedWithMe() const;
    // 0xAARRGGBB; the default teal 0xFF14B8A6 when `color` is not a hexadecimal number.
    quint32 colorValue() const;
    // "Parent / Child" for a nested group, the name alone for a top-level one.
    QString pathLabel() const;

    friend bool operator==(const Category&, const Category&) = default;

private:
    QVariant parentOrNull() const;
    QVariant parentNameOrNull() const;
    QVariant ownerNameOrNull() const;
    QString colorValueName() const;

    int m_id = 0;
    QString m_name;
    QString m_color = QStringLiteral("#14b8a6");
    int m_todoCount = 0;
    std::optional<int> m_parent;
    std::optional<QString> m_parentName;
    QString m_access = QStringLiteral("owner");
    bool m_isShared = false;
    int m_shareCount = 0;
    std::optional<QString> m_ownerName;
};

Q_DECLARE_METATYPE(Category)
