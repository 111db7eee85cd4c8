// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QSet>

// A list model whose rows each carry a key (a task's id, a card's id), brought to a new list of
// rows with the fewest row signals: rows that stay keep their delegates (and with them focus,
// scroll and animations), moved rows move, and only rows whose content changed say so. `KeyOf`
// gives a row's key, `Key` being anything QSet can hold.
template <typename Row, typename Key, typename KeyOf> class KeyedRows : public QAbstractListModel {
public:
    explicit KeyedRows(QObject* parent = nullptr)
        : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(m_rows.size());
    }

protected:
    // True when the number of rows changed.
    bool syncRows(const QList<Row>& rows) {
        const qsizetype countBefore = m_rows.size();
        removeRowsMissingFrom(rows);

        // What is left is a subset of `rows`, perhaps in another order. Walk the wanted order and
        // make each row right: keep it, move it up from further down, or insert what is new.
        QSet<Key> shown;
        shown.reserve(m_rows.size());
        for (const Row& row : std::as_const(m_rows))
            shown.insert(KeyOf{}(row));

        int at = 0;
        while (at < rows.size()) {
            const Row& wanted = rows.at(at);
            const Key key = KeyOf{}(wanted);
            if (!shown.contains(key)) {
                int runEnd = at + 1;
                while (runEnd < rows.size() && !shown.contains(KeyOf{}(rows.at(runEnd))))
                    ++runEnd;
                insertRun(at, rows, at, runEnd - at);
                at = runEnd;
                continue;
            }
            if (at >= m_rows.size() || KeyOf{}(m_rows.at(at)) != key) {
                int from = at + 1;
                while (from < m_rows.size() && KeyOf{}(m_rows.at(from)) != key)
                    ++from;
                if (from < m_rows.size()) {
                    moveRow(from, at);
                } else {
                    // The same key twice in `rows` with only one row for it: show the copy as new.
                    insertRun(at, rows, at, 1);
                    ++at;
                    continue;
                }
            }
            if (!(m_rows.at(at) == wanted)) {
                m_rows[at] = wanted;
                const QModelIndex changed = index(at);
                emit dataChanged(changed, changed);
            }
            ++at;
        }

        // Rows left over are extra copies of a repeated key that `rows` no longer repeats.
        if (m_rows.size() > rows.size()) {
            beginRemoveRows(QModelIndex(), int(rows.size()), int(m_rows.size()) - 1);
            m_rows.resize(rows.size());
            endRemoveRows();
        }
        return m_rows.size() != countBefore;
    }

    QList<Row> m_rows;

private:
    void removeRowsMissingFrom(const QList<Row>& rows) {
        QSet<Key> wanted;
        wanted.reserve(rows.size());
        for (const Row& row : rows)
            wanted.insert(KeyOf{}(row));

        // From the bottom up, one signal per contiguous block, so row numbers above stay valid.
        int at = int(m_rows.size()) - 1;
        while (at >= 0) {
            if (wanted.contains(KeyOf{}(m_rows.at(at)))) {
                --at;
                continue;
            }
            const int last = at;
            while (at > 0 && !wanted.contains(KeyOf{}(m_rows.at(at - 1))))
                --at;
            beginRemoveRows(QModelIndex(), at, last);
            m_rows.remove(at, last - at + 1);
            endRemoveRows();
            --at;
        }
    }

    void insertRun(int at, const QList<Row>& rows, int from, int count) {
        beginInsertRows(QModelIndex(), at, at + count - 1);
        for (int i = 0; i < count; ++i)
            m_rows.insert(at + i, rows.at(from + i));
        endInsertRows();
    }

    void moveRow(int from, int to) {
        // Moving down needs the destination below the row; only upward moves happen here (to < from).
        beginMoveRows(QModelIndex(), from, from, QModelIndex(), to);
        m_rows.move(from, to);
        endMoveRows();
    }
};
