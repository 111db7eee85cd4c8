// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/in_memory_key_value_store.h"
#include "platform/ini_key_value_store.h"
#include "providers/settings_provider.h"
#include "services/desktop/settings_service.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using ThemeMode = SettingsProvider::ThemeMode;

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void freshInstallReadsDefaults();
    void storedTextsReadByExactKey_data();
    void storedTextsReadByExactKey();
    void opacityIsClampedWhenWritten_data();
    void opacityIsClampedWhenWritten();
    void collapsedGroupsRoundTrip_data();
    void collapsedGroupsRoundTrip();
    void iniFileIsSharedAndTyped();
    void failingStoreFallsBackAndKeepsShownValue();
    void providerNotifiesBeforeWritingAndPreviewNeverWrites();
    void themeModeFollowsTheChoice();
};

void TestSettings::freshInstallReadsDefaults() {
    QTemporaryDir dir;
    IniKeyValueStore ini(dir.filePath(QStringLiteral("shared.ini")));
    InMemoryKeyValueStore memory;
    // Both stores are reached through the base class, so the defaults have to hold for each of
    // them while nothing is stored.
    for (KeyValueStore* store : QList<KeyValueStore*>{&ini, &memory}) {
        SettingsService settings(store);
        QCOMPARE(settings.appTheme(), AppThemeChoice::System);
        QCOMPARE(settings.widgetTheme(), AppThemeChoice::System);
        QCOMPARE(settings.widgetSort(), WidgetSort::Urgency);
        QCOMPARE(settings.widgetOpacity(), 100);
        QCOMPARE(settings.defaultView(), ViewChoice::Auto);
        QCOMPARE(settings.nowNotice(), false);
        QCOMPARE(settings.collapsedGroups(), QSet<int>());
    }
    SettingsService memorySettings(&memory);
    SettingsProvider provider(&memorySettings);
    provider.load();
    QCOMPARE(provider.appTheme(), AppThemeChoice::System);
    QCOMPARE(provider.widgetOpacity(), 100);
    QCOMPARE(provider.defaultView(), ViewChoice::Auto);
}

void TestSettings::storedTextsReadByExactKey_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("readAs"); // the key text of what is read back

    QTest::newRow("dark") << "app_theme"
                          << "dark"
                          << "dark";
    // Only the exact key text counts. The label "Dark", capitals or a trailing space are unknown
    // texts, and each setting then falls back to its own default: system, urgency or auto.
    QTest::newRow("label instead of key") << "app_theme"
                                          << "Dark"
                                          << "system";
    QTest::newRow("empty text") << "app_theme"
                                << ""
                                << "system";
    QTest::newRow("widget theme light") << "widget_theme"
                                        << "light"
                                        << "light";
    QTest::newRow("sort in capitals") << "widget_sort"
                                      << "DEADLINE"
                                      << "urgency";
    QTest::newRow("sort none") << "widget_sort"
                               << "none"
                               << "none";
    QTest::newRow("sort label") << "widget_sort"
                                << "As listed"
                                << "urgency";
    QTest::newRow("view week") << "default_view"
                               << "week"
                               << "week";
    QTest::newRow("view with a space") << "default_view"
                                       << "day "
                                       << "auto";
}

void TestSettings::storedTextsReadByExactKey() {
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, readAs);
    InMemoryKeyValueStore store;
    store.setValue(key, stored);
    SettingsService settings(&store);
    QString read;
    // Each key has its own getter and enum type, and Choices::key turns the result back into text
    // for one common comparison. A key not named here ends in the last branch and is read as
    // default_view, so rows for a new key need a branch of their own.
    if (key == QLatin1String("app_theme"))
        read = Choices::key(settings.appTheme());
    else if (key == QLatin1String("widget_theme"))
        read = Choices::key(settings.widgetTheme());
    else if (key == QLatin1String("widget_sort"))
        read = Choices::key(settings.widgetSort());
    else
        read = Choices::key(settings.defaultView());
    QCOMPARE(read, readAs);
}

void TestSettings::opacityIsClampedWhenWritten_data() {
    QTest::addColumn<int>("committed");
    QTest::addColumn<int>("stored");
    QTest::newRow("above 100") << 150 << 100;
    QTest::newRow("below 0") << -5 << 0;
    QTest::newRow("inside") << 42 << 42;
    QTest::newRow("edge") << 0 << 0;
}

void TestSettings::opacityIsClampedWhenWritten() {
    QFETCH(int, committed);
    QFETCH(int, stored);
    QTemporaryDir dir;
    IniKeyValueStore store(dir.filePath(QStringLiteral("shared.ini")));
    SettingsService settings(&store);
    SettingsProvider provider(&settings);
    provider.commitWidgetOpacity(committed);
    // A second store on the same file reads what the widget would read.
    IniKeyValueStore widgetSide(dir.filePath(QStringLiteral("shared.ini")));
    // Reading through a new store instance shows what reached the file, not what the provider
    // remembers: 150 comes back as 100 and -5 as 0.
    QCOMPARE(SettingsService(&widgetSide).widgetOpacity(), stored);
}

void TestSettings::collapsedGroupsRoundTrip_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QList<int>>("ids");
    // Splitting at the commas gives "3", "x", an empty piece and "7"; the two that are no numbers
    // are left out without spoiling the rest.
    QTest::newRow("junk and empty piece dropped") << "3,x,,7" << QList<int>{3, 7};
    QTest::newRow("empty text") << "" << QList<int>{};
    QTest::newRow("one id") << "12" << QList<int>{12};
    // A minus sign is accepted, but "2.5" is no whole number and is dropped entirely, not cut to
    // 2.
    QTest::newRow("negative and decimal") << "-4,2.5" << QList<int>{-4};
}

void TestSettings::collapsedGroupsRoundTrip() {
    QFETCH(QString, stored);
    QFETCH(QList<int>, ids);
    InMemoryKeyValueStore store;
    store.setValue(QStringLiteral("collapsed_groups"), stored);
    SettingsService settings(&store);
    // A set has no order, so the test compares sets and leaves open in which order the ids are
    // written.
    const QSet<int> expected(ids.begin(), ids.end());
    QCOMPARE(settings.collapsedGroups(), expected);

    // What is written reads back as the same set, as ids joined by bare commas.
    settings.setCollapsedGroups(expected);
    QCOMPARE(settings.collapsedGroups(), expected);
    const QString text = store.value(QStringLiteral("collapsed_groups"))->toString();
    QVERIFY(!text.contains(QLatin1Char(' ')));
    // An empty set is stored as empty text, and a set with ids never is, so the two cases stay
    // apart in the store.
    QCOMPARE(text.isEmpty(), expected.isEmpty());
}

void TestSettings::iniFileIsSharedAndTyped() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("brenu/shared.ini"));
    IniKeyValueStore appSide(path);
    SettingsService app(&appSide);
    app.setAppTheme(AppThemeChoice::Dark);
    app.setWidgetSort(WidgetSort::None);
    app.setCollapsedGroups({5});
    // The test never creates the "brenu" folder inside the temporary directory, so this also shows
    // that the store makes missing parent folders.
    QVERIFY(QFile::exists(path));
    // It holds the widget feed, every open task's title: no other local user may read it, also
    // after later writes replace the file.
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    // The mask keeps just the group and other bits, so whatever the owner may do is left out of
    // the check.
    QCOMPARE(QFile::permissions(path) & others, QFile::Permissions());

    // The widget, or another run, sees the same values; a value it wrote is seen by the app's
    // existing store without reopening it.
    IniKeyValueStore widgetSide(path);
    widgetSide.setValue(QStringLiteral("now_notification"), true);
    widgetSide.setValue(QStringLiteral("widget_opacity"), QStringLiteral("sixty"));
    SettingsService widget(&widgetSide);
    QCOMPARE(widget.appTheme(), AppThemeChoice::Dark);
    QCOMPARE(widget.widgetSort(), WidgetSort::None);
    QCOMPARE(widget.collapsedGroups(), QSet<int>{5});
    // `appSide` was opened before the widget wrote, so a store that kept its first reading of the
    // file would still report false here.
    QCOMPARE(app.nowNotice(), true);
    QCOMPARE(app.widgetOpacity(), 100); // unreadable text reads as the default
    QCOMPARE(QFile::permissions(path) & others, QFile::Permissions());
}

void TestSettings::failingStoreFallsBackAndKeepsShownValue() {
    InMemoryKeyValueStore store;
    store.setValue(QStringLiteral("app_theme"), QStringLiteral("dark"));
    // The failure is switched on after "dark" is stored. That makes the default read below a
    // result of the failing read and not of an empty store.
    store.failing = true;
    SettingsService settings(&store);
    SettingsProvider provider(&settings);
    provider.load();
    QCOMPARE(provider.appTheme(), AppThemeChoice::System);
    QCOMPARE(settings.collapsedGroups(), QSet<int>());

    // The write fails, but the provider still shows Light: the choice holds for this run while the
    // store keeps the old one. Clearing `failing` afterwards lets the test read what is really
    // stored.
    provider.setAppTheme(AppThemeChoice::Light);
    QCOMPARE(provider.appTheme(), AppThemeChoice::Light);
    store.failing = false;
    QCOMPARE(settings.appTheme(), AppThemeChoice::Dark); // the failed write changed nothing stored
}

void TestSettings::providerNotifiesBeforeWritingAndPreviewNeverWrites() {
    InMemoryKeyValueStore store;
    SettingsService settings(&store);
    SettingsProvider provider(&settings);
    // Holds what the store contained at the moment of each signal; an empty optional means that
    // nothing was written yet.
    QList<std::optional<QVariant>> storedAtNotify;
    // Sender and receiver live in the same thread, so the lambda runs inside the emit, before the
    // provider goes on. A queued call would look at the store too late to show the order.
    connect(&provider, &SettingsProvider::changed, this,
            [&] { storedAtNotify.append(store.value(QStringLiteral("widget_opacity"))); });

    provider.previewWidgetOpacity(80);
    provider.previewWidgetOpacity(60);
    QCOMPARE(provider.widgetOpacity(), 60);
    // Previews move the shown value from 100 to 80 and 60 and signal each step, as for a slider
    // being dragged, while the stored setting stays untouched.
    QVERIFY(!store.value(QStringLiteral("widget_opacity")));

    provider.commitWidgetOpacity(55);
    QCOMPARE(store.value(QStringLiteral("widget_opacity"))->toInt(), 55);
    // Three notifications, none of which found a value stored yet: the commit notified first.
    QCOMPARE(storedAtNotify.size(), 3);
    // The last entry belongs to the commit: the store was still empty when it signalled, although
    // 55 is there once the call returns.
    QVERIFY(!storedAtNotify.last());

    provider.setDefaultView(ViewChoice::Week);
    QCOMPARE(store.value(QStringLiteral("default_view"))->toString(), QStringLiteral("week"));
}

void TestSettings::themeModeFollowsTheChoice() {
    InMemoryKeyValueStore store;
    SettingsService settings(&store);
    SettingsProvider provider(&settings);
    // load() is not called here, so System is the mode a provider starts with. Afterwards the mode
    // follows each choice at once.
    QCOMPARE(provider.themeMode(), ThemeMode::System);
    provider.setAppTheme(AppThemeChoice::Dark);
    QCOMPARE(provider.themeMode(), ThemeMode::Dark);
    provider.setAppTheme(AppThemeChoice::Light);
    QCOMPARE(provider.themeMode(), ThemeMode::Light);
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
