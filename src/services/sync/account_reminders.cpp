// SPDX-FileCopyrightText: 2027 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "services/sync/account_reminders.h"

#include "models/records/parse_exception.h"
#include "platform/log_categories.h"
#include "services/desktop/widget_service.h"
#include "services/sync/local_store.h"

#include <QFileInfo>

namespace account_reminders {

ReminderOwner ownerOf(const local_accounts::SignedInAccount& account, bool shown) {
    QString label;
    // With a single account the label stays empty, as there is nothing to tell apart. The list is
    // read from disk on each call, so the label follows later sign-ins and sign-outs.
    if (local_accounts::signedInAccounts().size() > 1) {
        const std::optional<User> profile = local_accounts::profileOf(account);
        // The email is preferred, then the display name; without a readable profile the account's
        // key stands in.
        label = profile ? (profile->email().isEmpty() ? profile->displayName() : profile->email())
                        : local_accounts::keyOf(account);
    }
    return {local_accounts::keyOf(account), label, shown};
}

QList<Todo> tasksInCopy(const local_accounts::SignedInAccount& account) {
    const QString path = LocalStore::pathFor(account.apiUrl, account.id);
    // An account without a copy is an ordinary case, answered before a store is opened on the
    // path.
    if (!QFileInfo::exists(path))
        return {};
    QList<Todo> tasks;
    try {
        const LocalStore copy(path);
        // Two levels of failure: a record that cannot be parsed costs only itself, while a store
        // error ends the reading, is logged, and leaves the tasks gathered up to then.
        for (const QJsonObject& json : copy.records(QStringLiteral("todo"))) {
            try {
                tasks.append(Todo::fromJson(json));
            } catch (const ParseException&) {
                // Left out, as the app leaves it out.
            }
        }
    } catch (const LocalStoreError& error) {
        qCDebug(lcSync).noquote() << "The copy of a signed-in account could not be read:" << error.what();
    }
    return tasks;
}

bool copyHasWaitingChanges(const local_accounts::SignedInAccount& account) {
    const QString path = LocalStore::pathFor(account.apiUrl, account.id);
    if (!QFileInfo::exists(path))
        return false;
    try {
        return LocalStore(path).waitingCount() > 0;
    } catch (const LocalStoreError& error) {
        qCDebug(lcSync).noquote() << "The copy of a signed-in account could not be read:" << error.what();
        // An unreadable copy counts as having nothing waiting, so the background refresh then asks
        // the service for the list instead of relying on the copy.
        return false;
    }
}

QCoro::Task<> followOthers(local_accounts::SignedInAccount shown) {
    QList<WidgetService::AccountTasks> pages;
    for (const local_accounts::SignedInAccount& account : local_accounts::signedInAccounts()) {
        // The shown account gets no page in this list; it is passed to the widget separately after
        // the loop.
        if (account == shown)
            continue;
        const QList<Todo> tasks = tasksInCopy(account);
        const ReminderOwner owner = ownerOf(account, false);
        pages.append({owner.account, owner.label, tasks});
        co_await NotificationService::instance().sync(tasks, owner);
    }
    const ReminderOwner own = ownerOf(shown, true);
    // The accounts are set before the refresh, so that it runs with the new pages in place.
    WidgetService::instance().setAccounts(own.account, own.label, pages);
    co_await WidgetService::instance().refresh();
}

} // namespace account_reminders
