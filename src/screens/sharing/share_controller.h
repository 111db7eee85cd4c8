// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/share.h"
#include "providers/keyed_list_model.h"
#include "services/net/share_requests.h"

#include "widgets/common/change_announcer.h"
#include <QCoroTask>

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class Clipboard;
class ShareStore;
class TodoProvider;

// The state and operations of the share screen for one group or one task: the sharing state last
// fetched, the loading and busy flags, the fetch error, and every change with its report. Changes
// run one at a time; after each the state is fetched again and the task store reloads, so the
// screen always shows the service's view. QML lays it out and asks before destructive changes.
class ShareController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY targetChanged)
    // Exactly one of the two ids is set; the screen is for a group when the group id is.
    Q_PROPERTY(QVariant categoryId READ categoryId WRITE setCategoryId NOTIFY targetChanged)
    Q_PROPERTY(QVariant todoId READ todoId WRITE setTodoId NOTIFY targetChanged)
    Q_PROPERTY(bool isList READ isList NOTIFY targetChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString error READ error NOTIFY loadChanged)
    // "loading", "error" or "content".
    Q_PROPERTY(QString body READ bodyName NOTIFY loadChanged)
    // One map per person: id, name, email, badge, statusLine, access, offersInviteLink, inviteUrl.
    Q_PROPERTY(KeyedListModel* people READ people CONSTANT)
    // A fetch has succeeded once, so there are cards to show.
    Q_PROPERTY(bool hasInfo READ hasInfo NOTIFY loadChanged)
    Q_PROPERTY(bool hasLink READ hasLink NOTIFY linkChanged)
    Q_PROPERTY(QString linkUrl READ linkUrl NOTIFY linkChanged)
    Q_PROPERTY(QString viewLine READ viewLine NOTIFY linkChanged)
    Q_PROPERTY(bool showCompleted READ showCompleted NOTIFY linkChanged)

public:
    explicit ShareController(QObject* parent = nullptr);
    // For tests: the sharing, the task store to reload after changes, and the clipboard to copy to.
    ShareController(ShareStore* shares, TodoProvider* store, Clipboard* clipboard, QObject* parent = nullptr);
    ~ShareController() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QVariant categoryId() const;
    void setCategoryId(const QVariant& id);
    QVariant todoId() const;
    void setTodoId(const QVariant& id);
    bool isList() const { return m_target.categoryId.has_value(); }
    bool loading() const { return m_loading; }
    bool busy() const { return m_busy; }
    QString error() const { return m_error.value_or(QString()); }
    QString bodyName() const;
    // One row per person the group or task is shared with, following every change.
    KeyedListModel* people() const { return m_people; }
    bool hasInfo() const { return m_info.has_value(); }
    bool hasLink() const;
    QString linkUrl() const;
    QString viewLine() const;
    bool showCompleted() const;
    std::optional<SharingInfo> info() const { return m_info; }

    void classBegin() override {}
    // Opening the screen fetches at once.
    void componentComplete() override;

    // Fetches the sharing state again; also by "Try again" and pull-to-refresh, not held back by a
    // running change.
    Q_INVOKABLE void load();
    // Invites the typed address with "read" or "write". False when nothing was sent: the address
    // was refused (the toast says why) or a change is still running. `inviteFinished` follows a
    // sent invitation once it has been answered.
    Q_INVOKABLE bool invite(const QString& typed, const QString& access);
    // Picking the access a person already has sends nothing.
    Q_INVOKABLE void setAccess(int shareId, const QString& access);
    Q_INVOKABLE void revoke(int shareId);
    Q_INVOKABLE void publish();
    Q_INVOKABLE void unpublish();
    Q_INVOKABLE void rotate();
    Q_INVOKABLE void setShowCompleted(bool show);
    // Puts the text on the clipboard and says "{what} copied.".
    Q_INVOKABLE void copy(const QString& text, const QString& what = QStringLiteral("Link"));

    // The confirmations QML shows before a removal or a reset: title, message, action.
    // Maps, handed over as plain values so QML reads their keys as a JavaScript object's.
    Q_INVOKABLE QVariant revokeQuestion(int shareId) const;
    Q_INVOKABLE QVariant rotateQuestion() const;

signals:
    // Each announces its properties, and only when one of them reads differently.
    void targetChanged();
    void loadChanged();
    void busyChanged();
    void linkChanged();
    void toastRequested(const QString& message);
    // The report of a change that can be undone: its toast offers "Undo".
    void undoableToastRequested(const QString& message);
    // A sent invitation was answered (either way); the field may be emptied.
    void inviteFinished(bool succeeded);
    // A change ended, successfully or not; for tests and callers that wait on it.
    void changeFinished();

private:
    void announce() {
        m_people->setRows(peopleRows());
        m_announcer.announce();
    }
    QVariantList peopleRows() const;
    using Action = std::function<QCoro::Task<>()>;

    // Runs one change unless one is running: the action, then a fresh fetch and a reload of the
    // task store, then the success message; a failure shows the service's sentence instead.
    // True when the change started.
    bool run(Action action, QString done, std::function<void(bool)> finished = {});
    static QCoro::Task<> fetchInto(QPointer<ShareController> self);
    static QCoro::Task<> runChange(QPointer<ShareController> self, Action action, QString done,
                                   std::function<void(bool)> finished);
    std::optional<Share> findShare(int shareId) const;
    void setBusy(bool busy);
    // An undo or redo may change what this screen shows: it fetches again after each.
    void followHistory();

    ShareStore* m_shares = nullptr;
    KeyedListModel* m_people;
    QPointer<TodoProvider> m_store;
    Clipboard* m_clipboard;
    QString m_title;
    ShareTarget m_target;
    std::optional<SharingInfo> m_info;
    bool m_loading = true;
    bool m_busy = false;
    // The change running now has become a step of the history.
    bool m_stepRecorded = false;
    int m_fetchGeneration = 0;
    std::optional<QString> m_error;
    // Declared last: it is made once the state it reads is.
    ChangeAnnouncer m_announcer{this, {"targetChanged", "loadChanged", "busyChanged", "linkChanged"}};
};
