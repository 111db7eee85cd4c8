// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "services/desktop/settings_service.h"

#include "platform/ini_key_value_store.h"
#include "platform/log_categories.h"

#include <QStringList>
#include <exception>

namespace {

// Reads and writes typed preferences through a KeyValueStore. Getters go through readText, readInt
// or readBool, which fetch the value with _read and check its form; a failed read or a wrong form
// comes back as nullopt, and the getter replaces it with its default. Setters turn a choice into
// its key text and hand it to _write, which logs a std::exception from the store, so callers get
// no sign of a failed save. These names are the keys in the store: renaming one leaves the value
// saved under the old name unread.
const QString appThemeKey = QStringLiteral("app_theme");
const QString widgetThemeKey = QStringLiteral("widget_theme");
const QString widgetSortKey = QStringLiteral("widget_sort");
const QString widgetOpacityKey = QStringLiteral("widget_opacity");
const QString defaultViewKey = QStringLiteral("default_view");
const QString nowNotificationKey = QStringLiteral("now_notification");
const QString collapsedGroupsKey = QStringLiteral("collapsed_groups");

void logReadFailure(const QString& key, const QString& error) {
    qCDebug(lcApp).noquote() << QStringLiteral("Could not read setting %1: %2").arg(key, error);
}

} // namespace

// Keeps a bare pointer and never deletes it, so the store must outlive the service.
SettingsService::SettingsService(KeyValueStore* store)
    : m_store(store) {}

// Both statics are built on the first call, the store before the service that points to it, and
// destroyed in reverse order.
SettingsService& SettingsService::instance() {
    static IniKeyValueStore store;
    static SettingsService service(&store);
    return service;
}

std::optional<QVariant> SettingsService::_read(const QString& key) {
    try {
        return m_store->value(key);
    } catch (const std::exception& error) {
        logReadFailure(key, QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

void SettingsService::_write(const QString& key, const QVariant& value) {
    try {
        m_store->setValue(key, value);
    } catch (const std::exception& error) {
        qCDebug(lcApp).noquote()
            << QStringLiteral("Could not save setting %1: %2").arg(key, QString::fromUtf8(error.what()));
    }
}

std::optional<QString> SettingsService::readText(const QString& key) {
    const std::optional<QVariant> value = _read(key);
    if (!value)
        return std::nullopt;
    if (!value->canConvert<QString>()) {
        logReadFailure(key, QStringLiteral("not a text"));
        return std::nullopt;
    }
    return value->toString();
}

std::optional<int> SettingsService::readInt(const QString& key) {
    const std::optional<QVariant> value = _read(key);
    if (!value)
        return std::nullopt;
    // An INI file hands every value back as text, so "80" is read as the number it was written as.
    bool ok = false;
    // The flag is needed because toInt returns 0 on failure, which would pass for a real setting
    // of 0. A text such as "80%" fails, and the getter's default applies.
    const int number = value->toString().toInt(&ok);
    if (!ok) {
        logReadFailure(key, QStringLiteral("not a whole number"));
        return std::nullopt;
    }
    return number;
}

std::optional<bool> SettingsService::readBool(const QString& key) {
    const std::optional<QVariant> value = _read(key);
    if (!value)
        return std::nullopt;
    // A QVariant holding a bool also becomes "true" or "false" here, so a real bool and the text
    // from a file pass the same tests. The match is exact: "1" is logged and counts as unset.
    const QString text = value->toString();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    logReadFailure(key, QStringLiteral("not true or false"));
    return std::nullopt;
}

AppThemeChoice SettingsService::appTheme() {
    return Choices::fromKey<AppThemeChoice>(readText(appThemeKey).value_or(QString()));
}

AppThemeChoice SettingsService::widgetTheme() {
    return Choices::fromKey<AppThemeChoice>(readText(widgetThemeKey).value_or(QString()));
}

WidgetSort SettingsService::widgetSort() {
    return Choices::fromKey<WidgetSort>(readText(widgetSortKey).value_or(QString()));
}

int SettingsService::widgetOpacity() {
    return readInt(widgetOpacityKey).value_or(100);
}

ViewChoice SettingsService::defaultView() {
    return Choices::fromKey<ViewChoice>(readText(defaultViewKey).value_or(QString()));
}

bool SettingsService::nowNotice() {
    return readBool(nowNotificationKey).value_or(false);
}

QSet<int> SettingsService::collapsedGroups() {
    QSet<int> ids;
    // Splitting an empty text gives one empty piece, which toInt rejects, so nothing stored means
    // an empty set. Bad pieces are skipped one by one: "3,x,7" gives 3 and 7.
    const QStringList pieces = readText(collapsedGroupsKey).value_or(QString()).split(QLatin1Char(','));
    for (const QString& piece : pieces) {
        bool ok = false;
        const int id = piece.toInt(&ok);
        if (ok)
            ids.insert(id);
    }
    return ids;
}

void SettingsService::setAppTheme(AppThemeChoice choice) {
    _write(appThemeKey, Choices::key(choice));
}

void SettingsService::setWidgetTheme(AppThemeChoice choice) {
    _write(widgetThemeKey, Choices::key(choice));
}

void SettingsService::setWidgetSort(WidgetSort sort) {
    _write(widgetSortKey, Choices::key(sort));
}

void SettingsService::setWidgetOpacity(int value) {
    // Out-of-range values are moved to the nearest end before saving: 130 is stored as 100 and -5
    // as 0.
    _write(widgetOpacityKey, qBound(0, value, 100));
}

void SettingsService::setDefaultView(ViewChoice view) {
    _write(defaultViewKey, Choices::key(view));
}

void SettingsService::setCollapsedGroups(const QSet<int>& ids) {
    QStringList pieces;
    for (const int id : ids)
        pieces.append(QString::number(id));
    // An empty set is saved as an empty text, which collapsedGroups() reads back as no ids. QSet
    // has no fixed order, so equal sets may be saved as different texts.
    _write(collapsedGroupsKey, pieces.join(QLatin1Char(',')));
}
