// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/todo.h"
#include "repeat_editor.h"
#include "todo_editor_rules.h"

#include "widgets/common/change_announcer.h"
#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTime>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

class GroupStore;
class TodoProvider;

// The task editor's form: what each field holds, what the form shows because of it, the checks and
// the save. One controller lives as long as one opening of the editor; the sheet discards it on
// close, and with it every unsaved change. Set `todo` once, right after creation, to edit a task.
class TodoEditorController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant todo READ todo WRITE setTodo NOTIFY taskChanged)
    // A new task's fields filled in beforehand (quick add's line): title, priority, categoryId,
    // dueDate ("yyyy-MM-dd"), dueTime ("HH:mm"), estimate and recurrence (a repeat rule's text).
    // Ignored when editing a task.
    Q_PROPERTY(QVariantMap draft READ draft WRITE setDraft NOTIFY taskChanged)
    Q_PROPERTY(bool isEdit READ isEdit NOTIFY taskChanged)
    Q_PROPERTY(bool readOnly READ readOnly NOTIFY taskChanged)
    Q_PROPERTY(QString heading READ heading NOTIFY taskChanged)
    Q_PROPERTY(bool canShare READ canShare NOTIFY taskChanged)
    Q_PROPERTY(QString viewOnlyNotice READ viewOnlyNotice NOTIFY taskChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY notesChanged)
    Q_PROPERTY(int priority READ priority WRITE setPriority NOTIFY priorityChanged)
    Q_PROPERTY(QVariant categoryId READ categoryId NOTIFY groupChanged)
    // The lists have signals of their own, raised only when their rows differ: a new list rebuilds
    // its rows, which must not happen under a press or while the menu is open.
    Q_PROPERTY(QVariantList groupChoices READ groupChoices NOTIFY groupChoicesChanged)
    Q_PROPERTY(int groupIndex READ groupIndex NOTIFY groupChanged)
    Q_PROPERTY(bool hasDueDate READ hasDueDate NOTIFY dueChanged)
    Q_PROPERTY(bool hasDueTime READ hasDueTime NOTIFY dueChanged)
    Q_PROPERTY(QString dateLabel READ dateLabel NOTIFY dueChanged)
    Q_PROPERTY(QString timeLabel READ timeLabel NOTIFY dueChanged)
    Q_PROPERTY(bool showDueTimeNote READ showDueTimeNote NOTIFY dueChanged)
    Q_PROPERTY(RepeatEditor* repeat READ repeat CONSTANT)
    Q_PROPERTY(bool autoComplete READ autoComplete WRITE setAutoComplete NOTIFY optionsChanged)
    Q_PROPERTY(QString estimate READ estimate WRITE setEstimate NOTIFY optionsChanged)
    Q_PROPERTY(QStringList estimateChips READ estimateChips CONSTANT)
    Q_PROPERTY(QVariantList reminders READ reminderRows NOTIFY remindersChanged)
    Q_PROPERTY(QString addReminderLabel READ addReminderLabel NOTIFY dueChanged)
    Q_PROPERTY(QString reminderHint READ reminderHintText NOTIFY dueChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(QString error READ error NOTIFY savingChanged)
    Q_PROPERTY(QString saveLabel READ saveLabel NOTIFY savingChanged)
    // Dates and times reach QML as {year, month (1 to 12), day, hour, minute} maps, so no time zone
    // conversion of a JavaScript Date can move them.
    Q_PROPERTY(QVariantMap earliestDate READ earliestDate CONSTANT)
    Q_PROPERTY(QVariantMap latestDate READ latestDate CONSTANT)

public:
    explicit TodoEditorController(QObject* parent = nullptr);
    // For tests: a store other than the app's.
    TodoEditorController(TodoProvider* store, GroupStore* groups, QObject* parent = nullptr);

    QVariant todo() const;
    void setTodo(const QVariant& todo);
    QVariantMap draft() const { return m_draft; }
    void setDraft(const QVariantMap& draft);
    // Starts the form from `todo`, or empty for a new task.
    void start(std::optional<Todo> todo);

    bool isEdit() const { return m_given.has_value(); }
    bool readOnly() const { return m_given && !m_given->canEdit(); }
    QString heading() const;
    bool canShare() const;
    QString viewOnlyNotice() const;
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QString notes() const { return m_notes; }
    void setNotes(const QString& notes);
    int priority() const { return m_priority; }
    void setPriority(int priority);
    QVariant categoryId() const;
    std::optional<int> category() const { return m_categoryId; }
    QVariantList groupChoices() const { return m_groupRows; }
    // The menu entry of the chosen group: 0 is "No group".
    int groupIndex() const;
    bool hasDueDate() const { return m_dueDate.has_value(); }
    bool hasDueTime() const { return m_dueTime.has_value(); }
    std::optional<QDate> dueDate() const { return m_dueDate; }
    std::optional<QTime> dueTime() const { return m_dueTime; }
    QString dateLabel() const;
    QString timeLabel() const;
    bool showDueTimeNote() const;
    RepeatEditor* repeat() const { return m_repeat; }
    bool autoComplete() const { return m_autoComplete; }
    void setAutoComplete(bool on);
    QString estimate() const { return m_estimate; }
    void setEstimate(const QString& text);
    static QStringList estimateChips();
    // Whether the chip `label` is selected while the field holds `text`.
    Q_INVOKABLE static bool chipSelected(const QString& label, const QString& text);
    QList<QDateTime> reminderMoments() const { return m_reminders; }
    QVariantList reminderRows() const { return m_reminderRows; }
    QString addReminderLabel() const;
    QString reminderHintText() const;
    bool saving() const { return m_saving; }
    QString error() const { return m_error; }
    QString saveLabel() const;
    QVariantMap earliestDate() const;
    QVariantMap latestDate() const;

    // The menu entry at `index`: 0 is "No group", then groupChoices in order.
    Q_INVOKABLE void chooseGroupAt(int index);
    Q_INVOKABLE void setDueDate(int year, int month, int day);
    Q_INVOKABLE void setDueTime(int hour, int minute);
    // "Clear": no date and no time.
    Q_INVOKABLE void clearDue();
    Q_INVOKABLE void tapEstimateChip(const QString& label);

    // Where the date dialog opens for the due date: the form's date, or today.
    Q_INVOKABLE QVariantMap dueDateDialogStart() const;
    // Where the time dialog opens for the due time: the form's time, or now.
    Q_INVOKABLE QVariantMap dueTimeDialogStart() const;
    QDateTime suggestedReminder() const;
    // The moment a reminder dialog starts from: the entry at `index`, or the suggestion for -1.
    Q_INVOKABLE QVariantMap reminderDialogStart(int index) const;
    // A picked moment for a new reminder (index -1) or for the entry at `index`.
    Q_INVOKABLE void pickReminder(int index, int year, int month, int day, int hour, int minute);
    // "At due time", "10 minutes before", ...: a reminder `minutes` before the form's due date and
    // time, kept as the moment it falls on. Nothing without both.
    Q_INVOKABLE void addReminderBefore(int minutes);
    void addReminder(const QDateTime& moment);
    void editReminder(int index, const QDateTime& moment);
    Q_INVOKABLE void removeReminder(int index);

    // Checks the form and hands it to the store; `saved` follows a successful save.
    Q_INVOKABLE void save();

signals:
    // Each announces its properties, and only when one of them reads differently: typing the
    // title leaves every other binding of the form alone.
    void taskChanged();
    void titleChanged();
    void notesChanged();
    void priorityChanged();
    void groupChanged();
    void dueChanged();
    void optionsChanged();
    void savingChanged();
    void groupChoicesChanged();
    void remindersChanged();
    void saved();

private:
    void announce() { m_announcer.announce(); }
    // The form's fields as the service takes them for a new task.
    NewTodo currentForm(std::optional<int> estimatedMinutes) const;
    QCoro::Task<> saveTask();
    void setError(const QString& error);
    // Rebuilds the group and reminder rows, signalling only those that differ, then `changed`.
    void refresh();
    void fillFromDraft();

    QPointer<TodoProvider> m_store;
    QPointer<GroupStore> m_groups;
    RepeatEditor* m_repeat = nullptr;
    std::optional<Todo> m_given;
    QVariantMap m_draft;
    // The form as it opened on m_given: an edit sends only what differs from it.
    NewTodo m_opened;
    QString m_title;
    QString m_notes;
    QString m_estimate;
    int m_priority = 2;
    std::optional<int> m_categoryId;
    std::optional<QDate> m_dueDate;
    std::optional<QTime> m_dueTime;
    QList<QDateTime> m_reminders;
    bool m_autoComplete = false;
    bool m_saving = false;
    QString m_error;
    QVariantList m_groupRows;
    QVariantList m_reminderRows;
    // Declared last: it is made once the state it reads is.
    ChangeAnnouncer m_announcer{this,
                                {"taskChanged", "titleChanged", "notesChanged", "priorityChanged",
                                 "groupChanged", "dueChanged", "optionsChanged", "savingChanged"}};
};
