// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/share.h"
#include "models/records/todo.h"
#include "models/records/todo_filter.h"
#include "providers/keyed_list_model.h"
#include "todo_list_rules.h"
#include "widgets/common/change_announcer.h"
#include "widgets/tasks/todo_tile_facts.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>

class AuthProvider;
class SettingsProvider;
class TodoListModel;
class EventStore;
class GroupStore;
class InvitationStore;
class TodoProvider;

// The state and operations of the task list screen: keeps the task store fresh (first load after
// the first frame, a poll, calendar events every fourth tick, reload on return to the foreground),
// resolves the view, and words everything the two layouts show. QML only lays it out.
class TodoListController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int pollIntervalMs READ pollIntervalMs WRITE setPollIntervalMs NOTIFY pollIntervalMsChanged)
    // Spelled as QML's list<string>, which the view bar declares.
    Q_PROPERTY(QList<QString> filterLabels READ filterLabels CONSTANT)
    Q_PROPERTY(QList<QString> viewLabels READ viewLabels CONSTANT)
    Q_PROPERTY(TodoListModel* visibleTodos READ visibleTodos CONSTANT)
    // The moment rows judge lateness by. It moves on at every poll tick and when the day changes,
    // so rows bound to it follow the clock without the model or its delegates being rebuilt.
    Q_PROPERTY(QDateTime now READ now NOTIFY clockChanged)

    Q_PROPERTY(TodoFilters::TodoFilter filter READ filter NOTIFY viewChanged)
    Q_PROPERTY(Choices::ViewChoice viewChoice READ viewChoice NOTIFY viewChanged)
    Q_PROPERTY(QString resolvedView READ resolvedView NOTIFY viewChanged)
    Q_PROPERTY(QString autoHint READ autoHint NOTIFY viewChanged)
    Q_PROPERTY(TaskListBody::Case bodyCase READ bodyCase NOTIFY bodyChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY bodyChanged)
    Q_PROPERTY(QString syncNote READ syncNoteText NOTIFY bodyChanged)
    // Changes made here that the service has not taken yet: "Sync now" shows while there are any.
    Q_PROPERTY(int waitingChanges READ waitingChanges NOTIFY bodyChanged)
    // The changes the service refused, one per record: {kind, id, name, sentence, dependents}.
    Q_PROPERTY(KeyedListModel* refusals READ refusals CONSTANT)
    Q_PROPERTY(QString allClearMessage READ allClearText NOTIFY bodyChanged)
    Q_PROPERTY(QString compactTitle READ compactTitle NOTIFY headerChanged)
    Q_PROPERTY(QString compactSubtitle READ compactSubtitle NOTIFY headerChanged)
    Q_PROPERTY(QString wideTitle READ wideTitle NOTIFY headerChanged)
    Q_PROPERTY(QString wideSubtitle READ wideSubtitle NOTIFY headerChanged)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY headerChanged)
    Q_PROPERTY(bool groupActive READ groupActive NOTIFY headerChanged)
    Q_PROPERTY(QVariant activeGroupId READ activeGroupId NOTIFY headerChanged)
    Q_PROPERTY(QVariantList groups READ groups NOTIFY groupsChanged)
    Q_PROPERTY(QVariantList collapsedGroups READ collapsedGroups NOTIFY groupsChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY countsChanged)
    Q_PROPERTY(int openCount READ openCount NOTIFY countsChanged)
    Q_PROPERTY(int doneCount READ doneCount NOTIFY countsChanged)
    Q_PROPERTY(int dueTodayCount READ dueTodayCount NOTIFY countsChanged)
    Q_PROPERTY(bool showSharedBanner READ showSharedBanner NOTIFY headerChanged)
    Q_PROPERTY(QString sharedBannerText READ sharedBannerTextValue NOTIFY headerChanged)
    Q_PROPERTY(bool sharedBannerCanEdit READ sharedBannerCanEdit NOTIFY headerChanged)
    Q_PROPERTY(KeyedListModel* invitationCards READ invitationCards CONSTANT)
    Q_PROPERTY(QVariant selectedTodo READ selectedTodo NOTIFY selectionChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY bodyChanged)
    Q_PROPERTY(QString userInitials READ userInitials NOTIFY userChanged)
    Q_PROPERTY(QString userName READ userName NOTIFY userChanged)
    Q_PROPERTY(QString userEmail READ userEmail NOTIFY userChanged)

public:
    static constexpr int defaultPollIntervalMs = 15000;

    explicit TodoListController(QObject* parent = nullptr);
    ~TodoListController() override;

    int pollIntervalMs() const { return m_pollIntervalMs; }
    QDateTime now() const { return m_now; }
    // Where the time comes from; the wall clock unless a test sets its own. Read at the next poll
    // tick, day change or return to the foreground.
    void setClock(std::function<QDateTime()> clock);
    void setPollIntervalMs(int ms);
    static QStringList filterLabels();
    static QStringList viewLabels();
    TodoListModel* visibleTodos() const;

    TodoFilter filter() const;
    ViewChoice viewChoice() const { return currentChoice(); }
    QString resolvedView() const { return m_resolvedView; }
    QString autoHint() const;
    BodyCase bodyCase() const;
    QString errorText() const;
    QString syncNoteText() const;
    int waitingChanges() const;
    KeyedListModel* refusals() const { return m_refusals; }
    Q_INVOKABLE void retryRefused(const QString& kind, qint64 id);
    Q_INVOKABLE void discardRefused(const QString& kind, qint64 id);
    QString allClearText() const;
    QString compactTitle() const;
    QString compactSubtitle() const;
    QString wideTitle() const;
    QString wideSubtitle() const;
    bool canAdd() const;
    bool groupActive() const;
    QVariant activeGroupId() const;
    QVariantList groups() const;
    QVariantList collapsedGroups() const;
    int totalCount() const { return m_counts.total; }
    int openCount() const { return m_counts.open; }
    int doneCount() const { return m_counts.done; }
    int dueTodayCount() const { return m_counts.dueToday; }
    bool showSharedBanner() const;
    QString sharedBannerTextValue() const;
    bool sharedBannerCanEdit() const;
    KeyedListModel* invitationCards() const { return m_invitationCards; }
    QVariant selectedTodo() const;
    bool refreshing() const { return m_refreshing; }
    QString userInitials() const;
    QString userName() const;
    QString userEmail() const;

    Q_INVOKABLE bool isWide(double windowWidth) const { return isWideLayout(windowWidth); }

    // Called once the screen's first frame is on screen: the first load.
    Q_INVOKABLE void firstFrameShown();
    // The application went to the background or came back.
    Q_INVOKABLE void applicationStateChanged(Qt::ApplicationState state);

    Q_INVOKABLE void chooseFilter(TodoFilters::TodoFilter filter);
    Q_INVOKABLE void chooseView(Choices::ViewChoice choice);
    Q_INVOKABLE void chooseGroup(const QVariant& groupId);
    // "All tasks": every task of every group.
    Q_INVOKABLE void showAllTasks();
    Q_INVOKABLE void toggleGroupFolded(int groupId);
    Q_INVOKABLE void reload();
    // Pull-to-refresh: `refreshing` stays set until the load ends.
    Q_INVOKABLE void refresh();

    // A tap on a row's tick box in the compact list: a view-only task shows the notice instead.
    Q_INVOKABLE void toggleTask(int todoId);
    // The wide list ticks through the store alone, which ignores tasks the user may not edit.
    Q_INVOKABLE void toggleTaskQuietly(int todoId);
    // A delete the service does not take brings the row back and says why.
    Q_INVOKABLE void deleteTask(int todoId);
    // A tick the service did not take: send it again, or give it up for what the service has.
    Q_INVOKABLE void retrySave(int todoId);
    Q_INVOKABLE void discardUnsaved(int todoId);
    // A task changed here and on another device: the user's values go out again, or the note goes.
    // One field's conflict note (every one of the task's when `field` is empty).
    Q_INVOKABLE void keepMine(int todoId, const QString& field = {});
    Q_INVOKABLE void dismissConflict(int todoId, const QString& field = {});
    // Makes the task show in the list, widening the list filter or leaving the chosen group when
    // they hide it (a clicked reminder). The task, or null when the account has no such task.
    Q_INVOKABLE QVariant revealTask(int todoId);
    // True when the account has this task, whichever group is chosen.
    Q_INVOKABLE bool knowsTask(int todoId) const;
    Q_INVOKABLE void selectTask(int todoId);
    Q_INVOKABLE void clearSelection();

    // The facts of a row at `now` (bind it to the `now` property so the row follows the clock).
    Q_INVOKABLE TileFacts tileFacts(const QVariant& todo, const QDateTime& now) const;
    // The texts of a group's sheet: sharingLine, accessTitle, accessHint.
    Q_INVOKABLE QVariantMap groupSheetTexts(const QVariant& group) const;
    Q_INVOKABLE void addGroup(const QString& name, const QString& color, const QVariant& parentId);
    // Renames, recolours and moves an own group; `parentId` null puts it at the top level.
    Q_INVOKABLE void editGroup(int groupId, const QString& name, const QString& color,
                               const QVariant& parentId);
    // The group goes to the trash with its sub-groups and tasks; undo brings it back.
    Q_INVOKABLE void deleteGroup(int groupId, const QString& name);
    // Sentences of the question asked before deleting a group: {title, message}.
    Q_INVOKABLE QVariantMap deleteGroupQuestion(const QVariant& group) const;
    Q_INVOKABLE void respondToInvitation(int invitationId, bool accept);

signals:
    // Each announces its properties, and only when one of them reads differently (see announce()).
    void viewChanged();
    void bodyChanged();
    void headerChanged();
    void groupsChanged();
    void countsChanged();
    void selectionChanged();
    void userChanged();
    void pollIntervalMsChanged();
    // One poll tick ran; `withEvents` when it also asked for the calendar events.
    void polled(int tick, bool withEvents);
    void toastRequested(const QString& message);
    void clockChanged();

private:
    QVariantList invitationCardRows() const;
    ViewChoice currentChoice() const;
    void rebuild();
    void startPolling();
    void stopPolling();
    void onPollTick();
    // Loads, then sets the next poll: the usual interval, or sooner and sooner apart while the
    // service cannot be reached.
    QCoro::Task<> loadAndPace();
    void followReachability();
    void loadEvents();
    void advanceClock();
    void onDayChanged();
    std::optional<Todo> findTodo(int todoId) const;

    QPointer<AuthProvider> m_auth;
    QPointer<SettingsProvider> m_settings;
    // Emits the signals above for what moved since the last time.
    void announce() { m_announcer.announce(); }

    QPointer<TodoProvider> m_store;
    // The cards of the invitations, and the changes the service refused, one per record.
    KeyedListModel* m_invitationCards;
    KeyedListModel* m_refusals;
    QPointer<GroupStore> m_groups;
    QPointer<InvitationStore> m_invitations;
    QPointer<EventStore> m_events;
    QTimer m_pollTimer;
    QTimer m_dayTimer;
    std::function<QDateTime()> m_clock = [] { return QDateTime::currentDateTime(); };
    QDateTime m_now;
    int m_pollIntervalMs = defaultPollIntervalMs;
    int m_pollTicks = 0;
    int m_unreachableLoads = 0;
    bool m_started = false;
    bool m_awayFromForeground = false;
    std::optional<ViewChoice> m_viewOverride;
    std::optional<int> m_selectedId;
    QString m_resolvedView = QStringLiteral("list");
    TaskCounts m_counts;
    bool m_refreshing = false;
    // Declared last: it is made once the state it reads is.
    ChangeAnnouncer m_announcer{this,
                                {"viewChanged", "bodyChanged", "headerChanged", "groupsChanged",
                                 "countsChanged", "selectionChanged", "userChanged"}};
};
