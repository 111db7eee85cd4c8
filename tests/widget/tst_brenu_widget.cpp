// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "doubles/in_memory_widget_bridge.h"
#include "platform/desktop_widget_bridge.h"
#include "platform/ini_key_value_store.h"
#include "platform/widget_channel.h"
#include "services/desktop/settings_service.h"
#include "services/desktop/widget_service.h"
#include "wait_for.h"
#include "widget_feed.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <memory>

extern void qml_register_types_BrenuWidget();

namespace {

Todo task(int id, const QString& title, std::optional<int> group, int priority = 2,
          const QString& access = QStringLiteral("owner")) {
    QJsonObject json{{"id", id}, {"title", title}, {"priority", priority}, {"access", access}};
    if (group) {
        json.insert("category", *group);
        json.insert("category_name", QStringLiteral("Group %1").arg(*group));
    }
    return Todo::fromJson(json);
}

// The links the widget asks the desktop to open.
// A stand-in for the brenu program that writes down the arguments it was started with.
QString argumentRecorder(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("brenu"));
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    script.write("#!/bin/sh\nprintf '%s ' \"$@\" > \"$0.args\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The widget's window on a feed, offscreen.
struct WidgetUnderTest {
    explicit WidgetUnderTest(WidgetFeed* feed) {
        engine.setInitialProperties({{QStringLiteral("feed"), QVariant::fromValue(feed)}});
        engine.load(QUrl(QStringLiteral("qrc:/qt-project.org/imports/BrenuWidget/WidgetWindow.qml")));
        if (!engine.rootObjects().isEmpty())
            window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    }

    QQuickItem* find(const QString& name, QQuickItem* from = nullptr) const {
        QQuickItem* item = from ? from : window->contentItem();
        if (!item->isVisible())
            return nullptr;
        if (item->objectName() == name)
            return item;
        for (QQuickItem* child : item->childItems()) {
            if (QQuickItem* found = find(name, child))
                return found;
        }
        return nullptr;
    }

    QString text(const QString& name, QQuickItem* from = nullptr) const {
        QQuickItem* item = find(name, from);
        return item ? item->property("text").toString() : QStringLiteral("<missing>");
    }

    void click(QQuickItem* item) const {
        QVERIFY2(item, "clicked an item that is not on screen");
        // Rows of a new page are placed at the next polish; a click before it would find them at the top.
        QVERIFY(QQuickTest::qWaitForPolish(window));
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    // Saved for a look when BRENU_SCREENSHOT_DIR names a folder.
    void screenshot(const QString& name) const {
        const QString folder = qEnvironmentVariable("BRENU_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            window->grabWindow().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
};

// The app's side on the real settings file with one open task in its feed, and the widget's side
// on its own reader of that file, following the app's redraw requests.
struct FollowedFeed {
    FollowedFeed() {
        test::waitFor(service.update({task(1, "Before", std::nullopt)}));
        // Made after the first feed is written, so that it starts from it.
        feed = std::make_unique<WidgetFeed>(&widgetStore);
        feed->followRedrawRequests(WidgetChannel::redrawStampPath(WidgetChannel::appGroupId()));
    }

    DesktopWidgetBridge bridge;
    SettingsService settings{&bridge.store()};
    WidgetService service{&bridge, &settings};
    IniKeyValueStore widgetStore{WidgetChannel::sharedStorePath(WidgetChannel::appGroupId())};
    std::unique_ptr<WidgetFeed> feed;
};

} // namespace

class TestBrenuWidget : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void drawsThePagesOfTheFeed();
    void tapOnCircleStartsTheTick();
    void eachAccountHasItsPageAndItsTicks();
    void aRepeatingTaskNamesItsOccurrence();
    void aLateTaskIsMarkedByItsDate();
    void followsTheAppsRedrawRequests();
    void aStreamOfRedrawRequestsDoesNotHoldTheFeedBack();

private:
    QTemporaryDir m_config;
};

void TestBrenuWidget::initTestCase() {
    // The real bridge writes into the user's config folder: here a throwaway one.
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    qml_register_types_BrenuWidget();
}

void TestBrenuWidget::drawsThePagesOfTheFeed() {
    InMemoryWidgetBridge bridge;
    SettingsService settings(&bridge.values);
    settings.setWidgetSort(WidgetSort::None);
    WidgetService service(&bridge, &settings);
    test::waitFor(service.update({task(1, "Pay rent", 1, 3), task(2, "Fix bike", 2, 1),
                                  task(3, "Call Tom", 1), task(4, "Read", std::nullopt),
                                  task(5, "Their task", 2, 2, "read"), task(6, "Water plants", 1, 2)}));

    WidgetFeed feed(&bridge.values);
    WidgetUnderTest widget(&feed);
    QVERIFY(widget.window);
    QVERIFY(QTest::qWaitForWindowExposed(widget.window));

    QCOMPARE(widget.text("pageName"), QStringLiteral("All"));
    QCOMPARE(widget.text("openCount"), QStringLiteral("6 open  ·  1 / 4"));
    QCOMPARE(widget.text("taskTitle", widget.find("taskRow0")), QStringLiteral("Pay rent"));
    QCOMPARE(widget.text("taskSubtitle", widget.find("taskRow0")), QStringLiteral("Group 1"));
    QCOMPARE(widget.text("taskTitle", widget.find("taskRow3")), QStringLiteral("Read"));
    QVERIFY(!widget.find("taskRow4"));
    widget.screenshot("widget-light");

    widget.click(widget.find("nextPage"));
    QCOMPARE(widget.text("pageName"), QStringLiteral("Group 1"));
    QCOMPARE(widget.text("taskTitle", widget.find("taskRow2")), QStringLiteral("Water plants"));
    widget.click(widget.find("nextPage"));
    QCOMPARE(widget.text("pageName"), QStringLiteral("Group 2"));
    // A task the user may only view has no circle to tick.
    QCOMPARE(widget.text("taskTitle", widget.find("taskRow1")), QStringLiteral("Their task"));
    QVERIFY(widget.find("taskCircle", widget.find("taskRow0")));
    QVERIFY(!widget.find("taskCircle", widget.find("taskRow1")));

    // Back past the first page wraps to the last.
    widget.click(widget.find("previousPage"));
    widget.click(widget.find("previousPage"));
    widget.click(widget.find("previousPage"));
    QCOMPARE(widget.text("pageName"), QStringLiteral("Ungrouped"));

    // The widget's own look comes from the same store.
    bridge.values.setValue(QStringLiteral("widget_theme"), QStringLiteral("dark"));
    bridge.values.setValue(QStringLiteral("widget_opacity"), 60);
    feed.reload();
    QVERIFY(feed.dark());
    QCOMPARE(feed.backgroundOpacity(), 0.6);
    QCOMPARE(widget.find("widgetCard")->property("color").value<QColor>().alphaF(), 0.6f);
    widget.click(widget.find("nextPage"));
    widget.screenshot("widget-dark");
}

void TestBrenuWidget::tapOnCircleStartsTheTick() {
    InMemoryWidgetBridge bridge;
    SettingsService settings(&bridge.values);
    WidgetService service(&bridge, &settings);
    test::waitFor(service.update({task(41, "Shared", 1, 3, "read"), task(42, "Mine", 1, 2)}));
    WidgetFeed feed(&bridge.values);
    WidgetUnderTest widget(&feed);
    QVERIFY(QTest::qWaitForWindowExposed(widget.window));

    // Not a link, which any web page could open: the user's own program, given the task.
    QTemporaryDir dir;
    const QString program = argumentRecorder(dir);
    feed.setAppProgram(program);
    QVERIFY(!widget.find("taskCircle", widget.find("taskRow0")));
    widget.click(widget.find("taskCircle", widget.find("taskRow1")));
    QFile recorded(program + QStringLiteral(".args"));
    QTRY_VERIFY(recorded.exists() && recorded.size() > 0);
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    QCOMPARE(recorded.readAll(), QByteArray("--complete-task 42 "));
    // A second tap on the same circle sends nothing more while the app works on it.
    QVERIFY(!widget.find("taskCircle", widget.find("taskRow1"))->isEnabled());
}

// With several accounts signed in, each has its page, named by the account, and a tick on another
// account's page names that account: its task number alone could be the shown account's task.
void TestBrenuWidget::eachAccountHasItsPageAndItsTicks() {
    InMemoryWidgetBridge bridge;
    SettingsService settings(&bridge.values);
    WidgetService service(&bridge, &settings);
    service.setAccounts(QStringLiteral("https://a.example/api 1"), QStringLiteral("ana@example.com"),
                        {{QStringLiteral("https://b.example/api 1"),
                          QStringLiteral("ben@example.com"),
                          {task(42, "Ben's", std::nullopt), task(44, "Ben's other", std::nullopt)}}});
    test::waitFor(service.update({task(42, "Ana's", 1, 2)}));
    WidgetFeed feed(&bridge.values);
    QCOMPARE(feed.openCount(), 3);
    QStringList pages;
    for (int i = 0; i < feed.pageCount(); ++i) {
        pages << feed.pageName();
        feed.nextPage();
    }
    QCOMPARE(pages.mid(0, 2), (QStringList{"ana@example.com", "ben@example.com"}));

    WidgetUnderTest widget(&feed);
    QVERIFY(QTest::qWaitForWindowExposed(widget.window));
    QTemporaryDir dir;
    const QString program = argumentRecorder(dir);
    feed.setAppProgram(program);
    feed.nextPage();
    QTRY_COMPARE(feed.pageName(), QStringLiteral("ben@example.com"));
    widget.click(widget.find("taskCircle", widget.find("taskRow0")));
    QFile recorded(program + QStringLiteral(".args"));
    QTRY_VERIFY(recorded.exists() && recorded.size() > 0);
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    QCOMPARE(recorded.readAll(), QByteArray("--complete-task 42 --account https://b.example/api 1 "));
}

// A repeating task's tick names the occurrence the row shows, so a second tap before the feed is
// rewritten cannot move the task on twice.
void TestBrenuWidget::aRepeatingTaskNamesItsOccurrence() {
    InMemoryWidgetBridge bridge;
    SettingsService settings(&bridge.values);
    WidgetService service(&bridge, &settings);
    const QJsonObject repeating{
        {"id", 43}, {"title", "Water plants"}, {"due_date", "2031-01-06"}, {"recurrence", "FREQ=WEEKLY"}};
    test::waitFor(service.update({Todo::fromJson(repeating)}));
    WidgetFeed feed(&bridge.values);
    WidgetUnderTest widget(&feed);
    QVERIFY(QTest::qWaitForWindowExposed(widget.window));

    QTemporaryDir dir;
    const QString program = argumentRecorder(dir);
    feed.setAppProgram(program);
    widget.click(widget.find("taskCircle", widget.find("taskRow0")));
    QFile recorded(program + QStringLiteral(".args"));
    QTRY_VERIFY(recorded.exists() && recorded.size() > 0);
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    QCOMPARE(recorded.readAll(), QByteArray("--complete-task 43 --occurrence 2031-01-06 "));
}

// Late is the task's date gone by, whatever words the line under its title has.
void TestBrenuWidget::aLateTaskIsMarkedByItsDate() {
    InMemoryWidgetBridge bridge;
    SettingsService settings(&bridge.values);
    settings.setWidgetSort(WidgetSort::None);
    WidgetService service(&bridge, &settings);
    const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
    const QJsonObject late{{"id", 51}, {"title", "Pay the bill"}, {"due_date", yesterday}};
    const QJsonObject inGroupNamedLate{
        {"id", 52}, {"title", "Sort papers"}, {"category", 7}, {"category_name", "Overdue"}};
    test::waitFor(service.update({Todo::fromJson(late), Todo::fromJson(inGroupNamedLate)}));
    WidgetFeed feed(&bridge.values);
    WidgetUnderTest widget(&feed);
    QVERIFY(QTest::qWaitForWindowExposed(widget.window));

    const auto subtitleColor = [&](const char* row) {
        return widget.find("taskSubtitle", widget.find(row))->property("color").value<QColor>();
    };
    QCOMPARE(widget.text("taskSubtitle", widget.find("taskRow0")), QStringLiteral("Overdue"));
    QCOMPARE(widget.text("taskSubtitle", widget.find("taskRow1")), QStringLiteral("Overdue"));
    QCOMPARE(subtitleColor("taskRow0"), QColor(QStringLiteral("#F43F5E")));
    QVERIFY(subtitleColor("taskRow1") != QColor(QStringLiteral("#F43F5E")));
}

void TestBrenuWidget::followsTheAppsRedrawRequests() {
    FollowedFeed followed;
    WidgetService& service = followed.service;
    SettingsService& settings = followed.settings;
    WidgetFeed& feed = *followed.feed;
    QCOMPARE(feed.items().value(0).toMap().value("title").toString(), QStringLiteral("Before"));
    QVERIFY(!feed.dark());

    test::waitFor(service.update({task(1, "After", 1), task(2, "More", 2)}));
    QTRY_COMPARE(feed.openCount(), 2);
    QCOMPARE(feed.pageCount(), 3);

    settings.setWidgetTheme(AppThemeChoice::Dark);
    settings.setWidgetOpacity(35);
    test::waitFor(service.refresh());
    QTRY_VERIFY(feed.dark());
    QCOMPARE(feed.backgroundOpacity(), 0.35);
}

// Redraw requests are broadcast on the session bus, by every app that keeps a feed. A stream of
// them, closer together than the feed's moment of calm, must not keep it from reading the file.
void TestBrenuWidget::aStreamOfRedrawRequestsDoesNotHoldTheFeedBack() {
    FollowedFeed followed;
    WidgetService& service = followed.service;
    WidgetFeed& feed = *followed.feed;
    QCOMPARE(feed.openCount(), 1);

    QDBusMessage redraw = QDBusMessage::createSignal(
        WidgetChannel::dbusPath(), WidgetChannel::dbusInterface(), WidgetChannel::dbusRedrawSignal());
    redraw << WidgetChannel::widgetName();
    test::waitFor(service.update({task(1, "After", 1), task(2, "More", 2)}));
    QElapsedTimer streaming;
    streaming.start();
    while (feed.openCount() != 2 && streaming.elapsed() < 3000) {
        QVERIFY(QDBusConnection::sessionBus().send(redraw));
        QTest::qWait(40);
    }
    QCOMPARE(feed.openCount(), 2);
}

QTEST_MAIN(TestBrenuWidget)
#include "tst_brenu_widget.moc"
