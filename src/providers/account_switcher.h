// SPDX-FileCopyrightText: 2027 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "services/sync/local_accounts.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class KeyedListModel;

// The accounts signed in on this device, for the account menu: each with its name, address,
// server and the changes it has waiting; one of them is the signed-in one the app shows.
// Switching and adding go through the root (BrenuApp), which owns the copy and the session.
class AccountSwitcher : public QObject {
    Q_OBJECT
    // Rows of {key, name, email, server, waiting, current}, in the order the accounts were added.
    Q_PROPERTY(QAbstractItemModel* accounts READ accounts CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY changed)
    // The sign-in screens show for one more account: they offer the way back.
    Q_PROPERTY(bool adding READ adding NOTIFY changed)

public:
    struct Hooks {
        // The account shown now, if any.
        std::function<std::optional<local_accounts::SignedInAccount>()> current;
        // Its changes waiting in the open copy.
        std::function<int()> currentWaiting;
        std::function<void(const local_accounts::SignedInAccount&)> switchTo;
        std::function<void()> add;
    };

    explicit AccountSwitcher(Hooks hooks, QObject* parent = nullptr);
    ~AccountSwitcher() override;

    QAbstractItemModel* accounts() const;
    int count() const { return int(m_accounts.size()); }
    bool adding() const { return m_adding; }

    // The account with this row key becomes the signed-in one; nothing for the one shown now.
    Q_INVOKABLE void switchTo(const QString& key);
    // Ctrl+1..9: the account at `position` (0 the first added).
    Q_INVOKABLE void switchToPosition(int position);
    Q_INVOKABLE void addAccount();
    // Back from the sign-in screens to the account shown before.
    Q_INVOKABLE void cancelAdding();

    // Reads the accounts, their profiles and their waiting changes again.
    void refresh();
    void setAdding(bool adding);
    // The first account signed in here other than the one shown, if there is one.
    std::optional<local_accounts::SignedInAccount> next() const;
    static QString keyOf(const local_accounts::SignedInAccount& account);

signals:
    void changed();

private:
    Hooks m_hooks;
    KeyedListModel* m_rows;
    QList<local_accounts::SignedInAccount> m_accounts;
    std::optional<local_accounts::SignedInAccount> m_before;
    bool m_adding = false;
};
