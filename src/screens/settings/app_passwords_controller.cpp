// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screens/settings/app_passwords_controller.h"

#include "brenu_app.h"
#include "models/text/date_format.h"
#include "platform/system_clipboard.h"
#include "providers/app_password_store.h"
#include "services/net/failure_sentence.h"

#include <QPointer>

namespace {

// Lists app passwords, makes new ones and revokes them through the store, and turns each record
// into a row of plain text. The void entry points start the matching coroutine and drop its task,
// which runs on by itself. Each coroutine raises its flag and emits changed, waits for the store,
// then updates m_passwords and ends in finish, whose changed signal rebuilds the rows. An empty
// failure text stands for success throughout.
QString dayLabel(const QDateTime& moment, const QDateTime& now) {
    const QDateTime local = moment.toLocalTime();
    // Counts calendar days, not 24-hour spans: 11:59 PM seen at 12:01 AM gives 1, so "yesterday".
    // A date ahead of now gives a negative count and falls through to the plain date.
    const qint64 days = local.date().daysTo(now.date());
    if (days == 0)
        return QStringLiteral("today at %1").arg(formatDate(local, u"h:mm a"));
    if (days == 1)
        return QStringLiteral("yesterday at %1").arg(formatDate(local, u"h:mm a"));
    return formatDate(local, local.date().year() == now.date().year() ? u"MMM d" : u"MMM d, yyyy");
}

} // namespace

QString appPasswordDetail(const AppPassword& password, const QDateTime& now) {
    const QString made = QStringLiteral("Made %1").arg(dayLabel(password.createdAt(), now));
    // An invalid date is how a record says it was never used.
    const QString used = password.lastUsedAt().isValid()
                             ? QStringLiteral("Last used %1").arg(dayLabel(password.lastUsedAt(), now))
                             : QStringLiteral("Never used");
    return made + QStringLiteral(" · ") + used;
}

// Without a running app the store is null, and loading, creating and revoking then return without
// doing anything.
AppPasswordsController::AppPasswordsController(QObject* parent)
    : AppPasswordsController(BrenuApp::current() ? BrenuApp::current()->appPasswordStore() : nullptr,
                             SystemClipboard::instance(), parent) {}

AppPasswordsController::AppPasswordsController(AppPasswordStore* passwords, Clipboard* clipboard,
                                               QObject* parent)
    : QObject(parent)
    , m_passwordStore(passwords)
    , m_clipboard(clipboard)
    , m_rows(new KeyedListModel(this)) {
    // Connected before anyone else can connect, so with direct connections the rows are already
    // rebuilt when other listeners hear changed.
    connect(this, &AppPasswordsController::changed, this, [this] { m_rows->setRows(passwordRows()); });
}

QVariantList AppPasswordsController::passwordRows() const {
    const QDateTime now = QDateTime::currentDateTime();
    QVariantList maps;
    for (const AppPassword& password : m_passwords) {
        maps.append(QVariantMap{{QStringLiteral("id"), password.id()},
                                {QStringLiteral("name"), password.name()},
                                {QStringLiteral("detail"), appPasswordDetail(password, now)}});
    }
    return maps;
}

QString AppPasswordsController::serverAddress() const {
    return m_passwordStore ? m_passwordStore->calendarAddress() : QString();
}

void AppPasswordsController::copy(const QString& text) {
    if (m_clipboard)
        m_clipboard->setText(text);
}

void AppPasswordsController::load() {
    loadNow();
}

void AppPasswordsController::create(const QString& name) {
    createNow(name);
}

void AppPasswordsController::revoke(int id) {
    revokeNow(id);
}

QCoro::Task<> AppPasswordsController::loadNow() {
    if (!m_passwordStore)
        co_return;
    // The controller may be destroyed while the request is out; the coroutine keeps running, so it
    // must test this pointer before touching a member again.
    QPointer<AppPasswordsController> self(this);
    m_loading = true;
    emit changed();
    QList<AppPassword> passwords;
    QString failure;
    try {
        passwords = co_await m_passwordStore->fetch();
    } catch (const std::exception& error) {
        failure = failureSentence(error, u"An app password request");
    }
    if (!self)
        co_return;
    m_loading = false;
    // A failed load keeps the list from before, so the rows stay beside the error.
    if (failure.isEmpty())
        m_passwords = passwords;
    finish(failure);
}

// The name is taken by value because the coroutine outlives the caller's string; a reference could
// dangle after the first wait.
QCoro::Task<> AppPasswordsController::createNow(QString name) {
    if (!m_passwordStore || m_busy)
        co_return;
    name = name.trimmed();
    if (name.isEmpty()) {
        finish(QStringLiteral("Name the device or app this password is for."));
        co_return;
    }
    QPointer<AppPasswordsController> self(this);
    // Raised before the wait, so a second create or revoke returns at its guard until this one is
    // answered.
    m_busy = true;
    emit changed();
    AppPasswordStore::Made made;
    QString failure;
    try {
        made = co_await m_passwordStore->create(name);
    } catch (const std::exception& error) {
        failure = failureSentence(error, u"An app password request");
    }
    if (!self)
        co_return;
    m_busy = false;
    // Goes to the front to keep the newest first without another fetch.
    if (failure.isEmpty())
        m_passwords.prepend(made.record);
    finish(failure);
    // Comes after finish, so listeners find the row in place and busy already false.
    if (failure.isEmpty())
        emit created(made.record.name(), made.password);
}

QCoro::Task<> AppPasswordsController::revokeNow(int id) {
    if (!m_passwordStore || m_busy)
        co_return;
    const auto found = std::find_if(m_passwords.cbegin(), m_passwords.cend(),
                                    [id](const AppPassword& password) { return password.id() == id; });
    if (found == m_passwords.cend())
        co_return;
    // Copied now, because the list can be replaced during the wait and the iterator would no
    // longer be valid.
    const QString name = found->name();
    QPointer<AppPasswordsController> self(this);
    m_busy = true;
    emit changed();
    QString failure;
    try {
        co_await m_passwordStore->revoke(id);
    } catch (const std::exception& error) {
        failure = failureSentence(error, u"An app password request");
    }
    if (!self)
        co_return;
    m_busy = false;
    // Looks the id up afresh for the same reason; if a load has already dropped it, nothing is
    // removed.
    if (failure.isEmpty())
        m_passwords.removeIf([id](const AppPassword& password) { return password.id() == id; });
    finish(failure);
    if (failure.isEmpty())
        emit revoked(name);
}

// Callers reset their flag and update the list first, so one signal announces everything. An empty
// text clears the earlier error.
void AppPasswordsController::finish(const QString& failure) {
    m_error = failure;
    emit changed();
}
