// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QTimer>
#include <QVariantList>

class KeyValueStore;
class QFileSystemWatcher;

// The widget's view of the feed the app writes into the shared store: the open count, the pages
// with their tasks, and the widget's theme and background opacity. Read again whenever the app asks
// for a redraw, over the session bus or through the stamp file beside the store.
class WidgetFeed : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The widget program makes the one feed.")
    Q_PROPERTY(int openCount READ openCount NOTIFY changed)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY changed)
    Q_PROPERTY(int pageIndex READ pageIndex NOTIFY changed)
    Q_PROPERTY(QString pageName READ pageName NOTIFY changed)
    // The tasks of the shown page: maps with "title", "sub", "overdue", "taskId" (-1: cannot be
    // ticked) and "priority".
    Q_PROPERTY(QVariantList items READ items NOTIFY changed)
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    // The background's opacity, 0 to 1.
    Q_PROPERTY(double backgroundOpacity READ backgroundOpacity NOTIFY changed)

public:
    // `store` must outlive the feed.
    explicit WidgetFeed(KeyValueStore* store, QObject* parent = nullptr);

    int openCount() const { return m_openCount; }
    int pageCount() const { return m_pages.size(); }
    int pageIndex() const { return m_pageIndex; }
    QString pageName() const;
    QVariantList items() const;
    bool dark() const { return m_dark; }
    double backgroundOpacity() const { return m_opacity; }

    // Pages wrap around at both ends.
    Q_INVOKABLE void nextPage();
    Q_INVOKABLE void previousPage();
    // Starts `brenu --complete-task N`, which completes the task in the running app or on its own;
    // for a repeating task with `--occurrence YYYY-MM-DD`, the one the row showed; with
    // `--account KEY`, the shown page's account.
    Q_INVOKABLE void toggle(int taskId, const QString& occurrence = QString());
    // The brenu program the tick starts; by default the one installed beside this widget.
    void setAppProgram(const QString& program) { m_appProgram = program; }

    // Reads the store again now.
    void reload();
    // Follows the app's redraw requests: the bus signal and the stamp file at `stampPath`.
    void followRedrawRequests(const QString& stampPath);

signals:
    void changed();

private:
    struct Page {
        QString name;
        QVariantList items;
        // The signed-in account whose tasks these are; empty in a feed from before accounts.
        QString account;
    };

    int readInt(const QString& key, int fallback);
    QString readText(const QString& key);
    Q_SLOT void redrawRequested();

    KeyValueStore* m_store;
    QString m_appProgram;
    QList<Page> m_pages;
    int m_pageIndex = 0;
    int m_openCount = 0;
    bool m_dark = false;
    double m_opacity = 1.0;
    QFileSystemWatcher* m_watcher = nullptr;
    QString m_stampPath;
    // The app writes the feed and then asks for a redraw, over the bus and through the stamp file:
    // one read a moment after the first request covers a request that comes both ways. Counted
    // from the first, not the last: a steady stream of requests (every app's on the session bus)
    // must not put the read off for ever.
    QTimer m_settle;
};
