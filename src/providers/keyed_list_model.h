// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "providers/keyed_rows.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// A row's key: its "key" when it has one, its "id" otherwise.
struct RowKeyOf {
    QString operator()(const QVariantMap& row) const;
};

// Rows for a Repeater or ListView, each a map its delegate reads as `modelData` (the cards of the
// invitations, the people a group is shared with, ...). A new list moves only the rows that
// changed, so a row that stays keeps its delegate.
class KeyedListModel : public KeyedRows<QVariantMap, QString, RowKeyOf> {
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { ModelDataRole = Qt::UserRole + 1 };

    using KeyedRows::KeyedRows;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Each entry a map; an entry of another kind is shown as an empty map.
    void setRows(const QVariantList& rows);
    QVariantList rows() const;

signals:
    void countChanged();
};
