// SPDX-FileCopyrightText: 2027 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "providers/account_switcher.h"

#include "models/records/user.h"
#include "platform/log_categories.h"
#include "providers/keyed_list_model.h"
#include "services/net/server_discovery.h"
#include "services/sync/local_store.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The changes an account not shown now left waiting in its copy.
int waitingIn(const local_accounts::SignedInAccount& account) {
    const QString path = LocalStore::pathFor(account.apiUrl, account.id);
    if (!QFileInfo::exists(path))
        return 0;
    // A LocalStoreError counts as 0 waiting changes, so one unreadable copy does not keep the
    // other accounts' rows from being built.
    try {
        return LocalStore(path).waitingCount();
    } catch (const LocalStoreError& error) {
        qCDebug(lcSync).noquote() << "The waiting changes of another account could not be counted:"
                                  << error.what();
        return 0;
    }
}

} // namespace

// The model lives as long as this object and only its rows are replaced, which is why the property
// can be CONSTANT. It is not filled until the first refresh().
AccountSwitcher::AccountSwitcher(Hooks hooks, QObject* parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
    , m_rows(new KeyedListModel(this)) {}

AccountSwitcher::~AccountSwitcher() = default;

QAbstractItemModel* AccountSwitcher::accounts() const {
    return m_rows;
}

QString AccountSwitcher::keyOf(const local_accounts::SignedInAccount& account) {
    return local_accounts::keyOf(account);
}

void AccountSwitcher::refresh() {
    m_accounts = local_accounts::signedInAccounts();
    const std::optional<local_accounts::SignedInAccount> shown = m_hooks.current();
    QVariantList rows;
    for (const local_accounts::SignedInAccount& account : std::as_const(m_accounts)) {
        // While an account is being added no row is current, so even the one shown before has its
        // waiting changes counted from its file instead of through the hook.
        const bool current = !m_adding && shown == account;
        const std::optional<User> profile = local_accounts::profileOf(account);
        rows.append(QVariantMap{
            {QStringLiteral("key"), keyOf(account)},
            {QStringLiteral("name"), profile ? profile->displayName() : QString()},
            {QStringLiteral("email"), profile ? profile->email() : QString()},
            {QStringLiteral("server"), server_discovery::shownAddress(account.apiUrl)},
            {QStringLiteral("waiting"), current ? m_hooks.currentWaiting() : waitingIn(account)},
            {QStringLiteral("current"), current},
        });
    }
    m_rows->setRows(rows);
    // Sent last, so that listeners reading count or adding find the list and the rows already
    // renewed.
    emit changed();
}

// Searches the list of the last refresh(); a key that is not in it does nothing.
void AccountSwitcher::switchTo(const QString& key) {
    for (const local_accounts::SignedInAccount& account : std::as_const(m_accounts)) {
        if (keyOf(account) != key)
            continue;
        if (!m_adding && m_hooks.current() == account)
            return;
        setAdding(false);
        m_hooks.switchTo(account);
        return;
    }
}

void AccountSwitcher::switchToPosition(int position) {
    // Positions outside the list are ignored: with three accounts 0 to 2 switch, 3 does nothing.
    if (position >= 0 && position < m_accounts.size())
        switchTo(keyOf(m_accounts.at(position)));
}

void AccountSwitcher::addAccount() {
    // A second call must not get past here, or it would overwrite the account to go back to.
    if (m_adding)
        return;
    // Noted before the add hook runs, since current() may answer differently afterwards.
    m_before = m_hooks.current();
    setAdding(true);
    m_hooks.add();
}

void AccountSwitcher::cancelAdding() {
    if (!m_adding)
        return;
    // Comes first because it refreshes m_accounts, which the check below relies on to tell whether
    // the earlier account is still signed in. If it is not, next() picks another; with none left,
    // no switch happens.
    setAdding(false);
    const std::optional<local_accounts::SignedInAccount> back =
        m_before && m_accounts.contains(*m_before) ? m_before : next();
    if (back)
        m_hooks.switchTo(*back);
}

void AccountSwitcher::setAdding(bool adding) {
    if (m_adding == adding)
        return;
    m_adding = adding;
    // Which row is current depends on the flag, so the rows are rebuilt; refresh() also sends the
    // changed() that the adding property needs.
    refresh();
}

// Reads the accounts afresh instead of using m_accounts, so it does not depend on an earlier
// refresh(). With no account shown, the first one signed in is returned.
std::optional<local_accounts::SignedInAccount> AccountSwitcher::next() const {
    const std::optional<local_accounts::SignedInAccount> shown = m_hooks.current();
    for (const local_accounts::SignedInAccount& account : local_accounts::signedInAccounts()) {
        if (account != shown)
            return account;
    }
    return std::nullopt;
}
