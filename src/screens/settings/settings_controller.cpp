// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screens/settings/settings_controller.h"

#include "providers/auth_provider.h"
#include "services/desktop/notification_service.h"
#include "services/desktop/update_service.h"
#include "services/net/failure_sentence.h"

#include <QVariantMap>

// Presents the signed-in account and the week settings to the settings page, and starts the update
// check and the test reminder. The account getters hold no copies: each reads the provider's
// current user, and accountChanged tells the page to read them again. Week changes go through
// _save, which sends them one at a time and reports through weekStateChanged. The work that waits
// runs in coroutines holding a guarded pointer, so closing the page doesn't leave them using a
// deleted controller.
void SettingsController::setAuth(AuthProvider* auth) {
    if (m_auth == auth)
        return;
    // Drops every connection from the old provider to this object; otherwise its changes would
    // still announce an account the page no longer shows.
    if (m_auth)
        disconnect(m_auth, nullptr, this, nullptr);
    m_auth = auth;
    if (m_auth)
        connect(m_auth, &AuthProvider::changed, this, &SettingsController::accountChanged);
    emit authChanged();
    // A new provider means a new user, so all account properties have to be read again along with
    // auth.
    emit accountChanged();
}

bool SettingsController::signedIn() const {
    // False for a missing or destroyed provider as well as for no user. The other getters test
    // this before they dereference the user.
    return m_auth && m_auth->user().has_value();
}

QString SettingsController::initials() const {
    return signedIn() ? m_auth->user()->initials() : QString();
}

QString SettingsController::displayName() const {
    return signedIn() ? m_auth->user()->displayName() : QString();
}

QString SettingsController::email() const {
    return signedIn() ? m_auth->user()->email() : QString();
}

bool SettingsController::emailConfirmed() const {
    // Signed out counts as confirmed; only a signed-in user with an unconfirmed address gives
    // false.
    return !signedIn() || m_auth->user()->emailConfirmed();
}

QString SettingsController::usernameLine() const {
    if (!signedIn() || m_auth->user()->username().isEmpty())
        return {};
    return u'@' + m_auth->user()->username();
}

int SettingsController::weekStartsOn() const {
    return signedIn() ? m_auth->user()->weekStartsOn() : 1;
}

bool SettingsController::showWeekend() const {
    return signedIn() && m_auth->user()->showWeekend();
}

QString SettingsController::weekendSubtitle() const {
    // Signed out, showWeekend is false, so this is the line shown.
    return showWeekend() ? QStringLiteral("The whole week, seven columns.")
                         : QStringLiteral("Monday to Friday, so the five columns are wider.");
}

QVariantList SettingsController::themeChoices() {
    QVariantList out;
    for (const AppThemeChoice choice : Choices::values<AppThemeChoice>())
        out.append(QVariantMap{{"value", int(choice)}, {"label", Choices::label(choice)}});
    return out;
}

QVariantList SettingsController::viewChoices() {
    QVariantList out;
    for (const ViewChoice view : Choices::values<ViewChoice>()) {
        out.append(QVariantMap{{"value", int(view)},
                               {"label", Choices::label(view)},
                               {"description", Choices::description(view)}});
    }
    return out;
}

QVariantList SettingsController::sortChoices() {
    QVariantList out;
    for (const WidgetSort sort : Choices::values<WidgetSort>())
        out.append(QVariantMap{{"value", int(sort)}, {"label", Choices::label(sort)}});
    return out;
}

QString SettingsController::opacityHint(int opacity) {
    // Only 0 or below reads as fully transparent; 1 still gets the wallpaper hint.
    return opacity > 0 ? QStringLiteral("Lower it to let your wallpaper through.")
                       : QStringLiteral("Fully transparent: only the text shows.");
}

QString SettingsController::sortExplanation(Choices::WidgetSort sort) {
    switch (sort) {
    case WidgetSort::Urgency:
        return QStringLiteral("High priority first, then whatever is due soonest.");
    case WidgetSort::Deadline:
        return QStringLiteral("Soonest deadline first; undated tasks last.");
    case WidgetSort::None:
        return QStringLiteral("The order the app lists them in.");
    }
    // Reached only by a number outside the enumeration, which an enum value can still hold.
    return {};
}

void SettingsController::saveWeekStart(int weekday) {
    _save(weekday, std::nullopt);
}

void SettingsController::saveWeekend(bool weekend) {
    _save(std::nullopt, weekend);
}

// An empty optional marks the setting left alone: saveWeekStart(1) fills weekStartsOn with 1 and
// leaves showWeekend empty.
void SettingsController::_save(std::optional<int> weekday, std::optional<bool> weekend) {
    if (!m_auth || m_weekSaving)
        return;
    // Set before the request starts, so another save during the wait returns at the guard above
    // instead of queueing.
    m_weekSaving = true;
    m_weekError.clear();
    emit weekStateChanged();
    ProfileChanges changes;
    changes.weekStartsOn = weekday;
    changes.showWeekend = weekend;
    // Everything is passed as parameters, which are copied into the coroutine. Captures would live
    // in the temporary lambda, which is gone once this statement ends, while the coroutine still
    // waits.
    [](QPointer<SettingsController> self, QPointer<AuthProvider> auth,
       ProfileChanges changes) -> QCoro::Task<> {
        QString failure;
        try {
            co_await auth->updateProfile(changes);
        } catch (const std::exception& error) {
            failure = failureSentence(error, u"Saving the week");
        }
        if (!self)
            co_return;
        // Empty after a success. The saved values aren't stored here; the getters keep reading
        // them from the provider.
        self->m_weekError = failure;
        self->m_weekSaving = false;
        emit self->weekStateChanged();
    }(this, m_auth, changes);
}

void SettingsController::checkForUpdates() {
    [](QPointer<SettingsController> self) -> QCoro::Task<> {
        const std::optional<AvailableUpdate> update = co_await UpdateService::instance().check();
        // A found update emits nothing from here; only the empty answer gets a toast.
        if (self && !update)
            emit self->toastRequested(QStringLiteral("You're on the latest build."));
    }(this);
}

void SettingsController::sendTestReminder() {
    [](QPointer<SettingsController> self) -> QCoro::Task<> {
        // Permission is asked for first and its answer isn't looked at; whether the test was
        // posted decides about the toast.
        co_await NotificationService::instance().requestPermissions();
        const bool posted = co_await NotificationService::instance().showTest();
        if (self && !posted)
            emit self->toastRequested(QStringLiteral("Could not post a notification."));
    }(this);
}
