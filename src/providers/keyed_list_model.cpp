// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "providers/keyed_list_model.h"

// Hands lists of maps to the row syncing of KeyedRows and back, with each row found by its key as
// text and read through a single role.
QString RowKeyOf::operator()(const QVariantMap& row) const {
    const auto key = row.constFind(QStringLiteral("key"));
    return (key != row.cend() ? *key : row.value(QStringLiteral("id"))).toString();
}

QVariant KeyedListModel::data(const QModelIndex& index, int role) const {
    // An index out of range, or another role, gets an empty variant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        role != ModelDataRole)
        return {};
    return m_rows.at(index.row());
}

QHash<int, QByteArray> KeyedListModel::roleNames() const {
    return {{ModelDataRole, "modelData"}};
}

void KeyedListModel::setRows(const QVariantList& rows) {
    QList<QVariantMap> maps;
    maps.reserve(rows.size());
    for (const QVariant& row : rows)
        maps.append(row.toMap());
    // Told only when the number differs: three rows replaced by three others send row signals but
    // no countChanged.
    if (syncRows(maps))
        emit countChanged();
}

QVariantList KeyedListModel::rows() const {
    QVariantList list;
    list.reserve(m_rows.size());
    for (const QVariantMap& row : m_rows)
        list.append(row);
    return list;
}
