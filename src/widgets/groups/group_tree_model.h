// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "group_tree.h"

#include <QAbstractListModel>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The rows of the group list for QML, worked out again from the store's groups whenever an input
// changes and applied as the fewest row changes: rows that stay are updated in place, rows that
// come or go are inserted or removed, and nothing resets. A poll that changes nothing redraws
// nothing.
class GroupTreeModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    // Category values, in the store's order.
    Q_PROPERTY(QVariantList groups READ groups WRITE setGroups NOTIFY inputsChanged)
    // A group id, or null for all groups.
    Q_PROPERTY(QVariant activeId READ activeId WRITE setActiveId NOTIFY inputsChanged)
    // Ids of the folded groups.
    Q_PROPERTY(QVariantList collapsed READ collapsed WRITE setCollapsed NOTIFY inputsChanged)
    Q_PROPERTY(bool withAllGroupsRow READ withAllGroupsRow WRITE setWithAllGroupsRow NOTIFY inputsChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        GroupIdRole,
        NameRole,
        ColorRole,
        DepthRole,
        SelectedRole,
        CollapsedRole,
        ShowToggleRole,
        TotalRole,
        AccessMarkRole,
        CategoryRole,
    };

    explicit GroupTreeModel(QObject* parent = nullptr);

    QVariantList groups() const { return m_groups; }
    void setGroups(const QVariantList& groups);
    QVariant activeId() const { return m_activeId; }
    void setActiveId(const QVariant& id);
    QVariantList collapsed() const { return m_collapsed; }
    void setCollapsed(const QVariantList& ids);
    bool withAllGroupsRow() const { return m_withAllGroupsRow; }
    void setWithAllGroupsRow(bool with);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void inputsChanged();

private:
    void rebuild();
    void applyRows(const QList<GroupTreeRow>& rows);

    QVariantList m_groups;
    QVariant m_activeId;
    QVariantList m_collapsed;
    bool m_withAllGroupsRow = false;
    QList<GroupTreeRow> m_rows;
};
