// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widget_feed.h"

#include "platform/key_value_store.h"
#include "platform/log_categories.h"
#include "platform/widget_channel.h"
#include "services/desktop/settings_service.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QPalette>
#include <QProcess>
#include <QUrl>
#include <exception>

namespace {

// The app's own feed never has more than this; a damaged value must not make the widget loop long.
constexpr int maxPages = 8;
// Limits each page, so one reload builds at most 8 × 4 = 32 items.
constexpr int maxItems = 4;

// Lightness runs from 0 to 255, so a window background in the darker half counts as a dark system
// theme.
bool systemPrefersDark() {
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

} // namespace

// Reads the store once straight away, so the properties have their values before QML binds to
// them. Later requests go through the 150 ms timer.
WidgetFeed::WidgetFeed(KeyValueStore* store, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_appProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/brenu")) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(150);
    connect(&m_settle, &QTimer::timeout, this, &WidgetFeed::reload);
    reload();
}

QString WidgetFeed::pageName() const {
    // The index needs no check here because reload() keeps it within the pages whenever there are
    // some.
    return m_pages.isEmpty() ? QStringLiteral("All") : m_pages[m_pageIndex].name;
}

QVariantList WidgetFeed::items() const {
    return m_pages.isEmpty() ? QVariantList() : m_pages[m_pageIndex].items;
}

void WidgetFeed::nextPage() {
    // With one page there is nothing to turn to, and with none the modulo below would divide by
    // zero.
    if (m_pages.size() < 2)
        return;
    m_pageIndex = (m_pageIndex + 1) % m_pages.size();
    emit changed();
}

void WidgetFeed::previousPage() {
    if (m_pages.size() < 2)
        return;
    // The size is added first because the remainder of a negative number stays negative in C++:
    // from page 0 of 3, (0 + 3 - 1) % 3 gives 2.
    m_pageIndex = (m_pageIndex + m_pages.size() - 1) % m_pages.size();
    emit changed();
}

// Changes nothing in the feed itself: the row stays as it is until a later reload() finds the
// store rewritten. An item stored without an id has -1 and is ignored here.
void WidgetFeed::toggle(int taskId, const QString& occurrence) {
    if (taskId < 0)
        return;
    QStringList arguments{QStringLiteral("--complete-task"), QString::number(taskId)};
    if (!occurrence.isEmpty())
        arguments << QStringLiteral("--occurrence") << occurrence;
    // The task is one of the shown page's account: its number alone could name another's.
    if (m_pageIndex < m_pages.size() && !m_pages[m_pageIndex].account.isEmpty())
        arguments << QStringLiteral("--account") << m_pages[m_pageIndex].account;
    // A program of this user, not a link: links can come from anywhere and only ever open a task.
    if (!QProcess::startDetached(m_appProgram, arguments))
        qCDebug(lcDesktop).noquote()
            << QStringLiteral("Could not tick the task: %1 did not start").arg(m_appProgram);
}

// Goes through text, so a number stored as a string reads the same. A missing key or text that is
// not a whole number gives the fallback.
int WidgetFeed::readInt(const QString& key, int fallback) {
    const std::optional<QVariant> value = m_store->value(key);
    if (!value)
        return fallback;
    bool ok = false;
    const int number = value->toString().toInt(&ok);
    return ok ? number : fallback;
}

QString WidgetFeed::readText(const QString& key) {
    const std::optional<QVariant> value = m_store->value(key);
    return value ? value->toString() : QString();
}

// Collects the pages in a local list and swaps them in only when all are read, so an exception
// while reading them leaves the old pages on show. One thrown later, while reading the look, keeps
// the new pages with the old look. Either way the index is corrected and changed() is emitted.
void WidgetFeed::reload() {
    try {
        QList<Page> pages;
        // The count becomes a loop limit, so it is clamped first: -3 gives no pages and 500 gives
        // 8.
        const int pageCount = qBound(0, readInt(QStringLiteral("group_count"), 0), maxPages);
        for (int i = 0; i < pageCount; ++i) {
            Page page{readText(QStringLiteral("group_%1_name").arg(i)),
                      {},
                      readText(QStringLiteral("group_%1_account").arg(i))};
            const int count = qBound(0, readInt(QStringLiteral("group_%1_count").arg(i), 0), maxItems);
            for (int j = 0; j < count; ++j) {
                // For the second page's third task the keys start with "group_1_item_2_", as both
                // numbers count from 0.
                const QString prefix = QStringLiteral("group_%1_item_%2_").arg(i).arg(j);
                page.items.append(QVariantMap{
                    {QStringLiteral("title"), readText(prefix + QStringLiteral("title"))},
                    {QStringLiteral("sub"), readText(prefix + QStringLiteral("sub"))},
                    {QStringLiteral("overdue"), readInt(prefix + QStringLiteral("overdue"), 0) != 0},
                    {QStringLiteral("taskId"), readInt(prefix + QStringLiteral("id"), -1)},
                    {QStringLiteral("priority"), readInt(prefix + QStringLiteral("priority"), 0)},
                    {QStringLiteral("occurrence"), readText(prefix + QStringLiteral("occurrence"))},
                });
            }
            pages.append(page);
        }
        m_pages = pages;
        m_openCount = qMax(0, readInt(QStringLiteral("open_count"), 0));
        // The widget's look is read as the app's settings read it, with the same defaults.
        SettingsService settings(m_store);
        const AppThemeChoice theme = settings.widgetTheme();
        m_dark = theme == AppThemeChoice::Dark || (theme == AppThemeChoice::System && systemPrefersDark());
        // The setting is a percentage: 85 becomes 0.85, and a value outside 0 to 100 is clamped
        // before the division.
        m_opacity = qBound(0, settings.widgetOpacity(), 100) / 100.0;
    } catch (const std::exception& error) {
        qCDebug(lcDesktop).noquote()
            << QStringLiteral("Could not read the widget feed: %1").arg(QString::fromUtf8(error.what()));
    }
    // The new feed may have fewer pages: index 3 with two pages left moves to 1, and with no pages
    // it becomes 0.
    if (m_pageIndex >= m_pages.size())
        m_pageIndex = qMax(0, int(m_pages.size()) - 1);
    emit changed();
}

void WidgetFeed::followRedrawRequests(const QString& stampPath) {
    // The empty service name accepts the signal from any sender on the session bus. The slot is
    // looked up by name, so redrawRequested() must remain a slot with this signature.
    QDBusConnection::sessionBus().connect(QString(), WidgetChannel::dbusPath(),
                                          WidgetChannel::dbusInterface(), WidgetChannel::dbusRedrawSignal(),
                                          this, SLOT(redrawRequested()));
    // The app replaces the stamp file rather than writing into it, so its folder is watched.
    m_stampPath = stampPath;
    const QString folder = QFileInfo(stampPath).absolutePath();
    // The watcher can only add a path that exists, so the folder is made first.
    QDir().mkpath(folder);
    m_watcher = new QFileSystemWatcher(this);
    m_watcher->addPath(folder);
    if (QFileInfo::exists(stampPath))
        m_watcher->addPath(stampPath);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        // The watcher drops a file that is removed or replaced, so the new stamp file has to be
        // added again. Any other change to the folder's entries asks for a redraw too, and the
        // timer gathers these into one read.
        if (QFileInfo::exists(m_stampPath) && !m_watcher->files().contains(m_stampPath))
            m_watcher->addPath(m_stampPath);
        redrawRequested();
    });
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &WidgetFeed::redrawRequested);
}

void WidgetFeed::redrawRequested() {
    // Calling start() on a running timer would begin its wait again. With requests at 0, 100 and
    // 140 ms there is one read at about 150 ms; a request at 160 ms starts a new wait.
    if (!m_settle.isActive())
        m_settle.start();
}
