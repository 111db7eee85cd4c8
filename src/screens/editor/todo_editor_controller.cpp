// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "todo_editor_controller.h"

#include "brenu_app.h"
#include "models/planning/schedule_duration.h"
#include "models/records/colour_value.h"
#include "models/text/date_format.h"
#include "models/text/visible_text.h"
#include "providers/group_store.h"
#include "providers/todo_provider.h"
#include "services/net/failure_sentence.h"
#include "todo_editor_rules.h"

namespace {

QVariantMap dateParts(QDate date) {
    return {{QStringLiteral("year"), date.year()},
            {QStringLiteral("month"), date.month()},
            {QStringLiteral("day"), date.day()}};
}

QVariantMap timeParts(QTime time) {
    return {{QStringLiteral("hour"), time.hour()}, {QStringLiteral("minute"), time.minute()}};
}

} // namespace

// Takes the stores from the running app, or null ones when there is none; the other constructor
// then skips the connections.
TodoEditorController::TodoEditorController(QObject* parent)
    : TodoEditorController(BrenuApp::current() ? BrenuApp::current()->todoProvider() : nullptr,
                           BrenuApp::current() ? BrenuApp::current()->groupStore() : nullptr, parent) {}

TodoEditorController::TodoEditorController(TodoProvider* store, GroupStore* groups, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_groups(groups)
    , m_repeat(new RepeatEditor(this)) {
    if (m_store)
        connect(m_store, &TodoProvider::changed, this, &TodoEditorController::refresh);
    if (m_groups)
        connect(m_groups, &GroupStore::groupsChanged, this, &TodoEditorController::refresh);
    refresh();
}

// Rebuilds the group and reminder rows and signals each list only when its rows differ; announce()
// looks after the other properties. Code that changes m_categoryId or m_reminders must end here
// rather than in announce(), or the rows go stale.
void TodoEditorController::refresh() {
    QVariantList groups;
    if (m_groups) {
        for (const Category& group : ::groupChoices(m_groups->categories(), m_categoryId)) {
            groups.append(QVariantMap{{QStringLiteral("id"), group.id()},
                                      {QStringLiteral("label"), group.pathLabel()},
                                      {QStringLiteral("color"), colourValueName(group.colorValue())}});
        }
    }
    if (groups != m_groupRows) {
        m_groupRows = groups;
        emit groupChoicesChanged();
    }

    QVariantList reminders;
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < m_reminders.size(); ++i) {
        const QDateTime& moment = m_reminders.at(i);
        reminders.append(
            QVariantMap{{QStringLiteral("label"), Reminder::labelFor(i, int(m_reminders.size()))},
                        {QStringLiteral("moment"), reminderMomentText(moment, now)},
                        {QStringLiteral("passed"), moment < now}});
    }
    if (reminders != m_reminderRows) {
        m_reminderRows = reminders;
        emit remindersChanged();
    }
    announce();
}

QVariant TodoEditorController::todo() const {
    return m_given ? QVariant::fromValue(*m_given) : QVariant();
}

void TodoEditorController::setTodo(const QVariant& todo) {
    // Anything that does not hold a task, null included, opens the empty form for a new one.
    if (todo.canConvert<Todo>() && !todo.isNull())
        start(todo.value<Todo>());
    else
        start(std::nullopt);
}

void TodoEditorController::setDraft(const QVariantMap& draft) {
    if (draft == m_draft)
        return;
    m_draft = draft;
    // A draft fills only the form for a new task. While a task is being edited it is just stored,
    // and is used if the form is later started without one.
    if (!m_given)
        start(std::nullopt);
}

void TodoEditorController::fillFromDraft() {
    const auto text = [this](const char* key) { return m_draft.value(QLatin1String(key)).toString(); };
    m_title = text("title");
    m_estimate = text("estimate");
    // A missing or unreadable priority reads as 0, fails the range check and leaves the 2 that
    // start() has set.
    if (const int priority = m_draft.value(QStringLiteral("priority")).toInt();
        priority >= 1 && priority <= 3)
        m_priority = priority;
    // The key is looked for first because a missing one would read as group 0 instead of as no
    // group.
    if (m_draft.contains(QStringLiteral("categoryId")))
        m_categoryId = m_draft.value(QStringLiteral("categoryId")).toInt();
    if (const QDate date = QDate::fromString(text("dueDate"), Qt::ISODate); date.isValid())
        m_dueDate = date;
    if (!text("dueTime").isEmpty())
        m_dueTime = readDueTime(text("dueTime"));
}

// Clears every field before filling, so nothing of the previous task remains. The order matters:
// the repeat editor needs the due date, the m_opened snapshot needs the repeat editor's rule, and
// refresh() comes last, when everything it shows is in place.
void TodoEditorController::start(std::optional<Todo> todo) {
    m_given = std::move(todo);
    m_title.clear();
    m_notes.clear();
    m_estimate.clear();
    m_priority = 2;
    m_categoryId.reset();
    m_dueDate.reset();
    m_dueTime.reset();
    m_reminders.clear();
    m_autoComplete = false;
    m_error.clear();
    if (m_given) {
        const Todo& given = *m_given;
        m_title = given.title();
        m_notes = given.notes();
        m_estimate = formatDuration(given.estimatedMinutes());
        // A stored priority of 0 opens as 1 and one of 7 as 3. The snapshot is taken afterwards,
        // so this adjustment does not count as an edit by the user.
        m_priority = std::clamp(given.priority(), 1, 3);
        m_categoryId = given.category();
        if (given.hasDueDate())
            m_dueDate = given.dueDate();
        if (given.dueTime())
            m_dueTime = readDueTime(*given.dueTime());
        for (const Reminder& reminder : given.reminders())
            m_reminders.append(reminder.remindAt());
        m_autoComplete = given.autoComplete();
    } else {
        fillFromDraft();
    }
    m_repeat->setReadOnly(readOnly());
    const QString draftRule = m_given ? QString() : m_draft.value(QStringLiteral("recurrence")).toString();
    m_repeat->start(m_given               ? m_given->recurrence()
                    : draftRule.isEmpty() ? std::nullopt
                                          : std::optional(draftRule),
                    m_given && m_given->repeatsFromCompletion(), m_dueDate.value_or(QDate()));
    // As the save will read it: the estimate's text, read back.
    std::optional<int> openedEstimate = m_given ? m_given->estimatedMinutes() : std::nullopt;
    try {
        // When the text cannot be read, the task's own minutes stay as the starting value (none
        // for a draft), and no error is shown until the user saves.
        openedEstimate = parseDuration(m_estimate);
    } catch (const DurationFormatException&) {
    }
    // Made by the same currentForm() that saveTask() uses, so trimming does not pass for an edit:
    // a stored title " Milk " is "Milk" on both sides of the comparison.
    m_opened = currentForm(openedEstimate);
    refresh();
}

// The estimate is passed in because reading it can throw, and the callers answer that differently:
// start() ignores it, saveTask() shows the sentence.
NewTodo TodoEditorController::currentForm(std::optional<int> estimatedMinutes) const {
    NewTodo form;
    form.title = m_title.trimmed();
    form.notes = m_notes.trimmed();
    form.categoryId = m_categoryId;
    form.priority = m_priority;
    form.dueDate = m_dueDate;
    if (m_dueTime)
        form.dueTime = dueTimeText(*m_dueTime);
    form.estimatedMinutes = estimatedMinutes;
    form.reminderTimes = m_reminders;
    form.autoComplete = m_autoComplete;
    form.recurrence = m_repeat->ruleText();
    form.recurrenceFrom = m_repeat->fromCompletion() ? QStringLiteral("completion") : QStringLiteral("due");
    form.timeZone = userTimeZoneName();
    return form;
}

QString TodoEditorController::heading() const {
    if (readOnly())
        return QStringLiteral("Task details");
    return isEdit() ? QStringLiteral("Edit task") : QStringLiteral("New task");
}

bool TodoEditorController::canShare() const {
    return m_given && m_given->access() == QLatin1String("owner");
}

QString TodoEditorController::viewOnlyNotice() const {
    if (!readOnly())
        return {};
    // The task is read without a check, which relies on readOnly() being true only while one is
    // given.
    if (const std::optional<QString> owner = m_given->ownerName(); owner && !owner->isEmpty())
        return QStringLiteral("%1 shared this with you as view-only.").arg(isolated(*owner));
    return QStringLiteral("Shared with you as view-only.");
}

void TodoEditorController::setTitle(const QString& title) {
    if (title == m_title || readOnly())
        return;
    m_title = title;
    announce();
}

void TodoEditorController::setNotes(const QString& notes) {
    if (notes == m_notes || readOnly())
        return;
    m_notes = notes;
    announce();
}

void TodoEditorController::setPriority(int priority) {
    if (readOnly() || priority < 1 || priority > 3 || priority == m_priority)
        return;
    m_priority = priority;
    announce();
}

QVariant TodoEditorController::categoryId() const {
    return m_categoryId ? QVariant(*m_categoryId) : QVariant();
}

// Row 0 means no group, so the choice at position i is row i + 1. A group that is not among the
// choices also reads as row 0.
int TodoEditorController::groupIndex() const {
    if (!m_categoryId || !m_store)
        return 0;
    const QList<Category> choices =
        ::groupChoices(m_groups ? m_groups->categories() : QList<Category>(), m_categoryId);
    for (int i = 0; i < choices.size(); ++i) {
        if (choices.at(i).id() == *m_categoryId)
            return i + 1;
    }
    return 0;
}

void TodoEditorController::chooseGroupAt(int index) {
    if (readOnly() || !m_store)
        return;
    if (index <= 0) {
        m_categoryId.reset();
    } else {
        // Built from the current group, as the rows on screen were, so that the index means the
        // same entry. It has to be read before m_categoryId changes.
        const QList<Category> choices =
            ::groupChoices(m_groups ? m_groups->categories() : QList<Category>(), m_categoryId);
        // With two choices, index 2 takes the second one and index 3 is ignored.
        if (index > choices.size())
            return;
        m_categoryId = choices.at(index - 1).id();
    }
    refresh();
}

QString TodoEditorController::dateLabel() const {
    return m_dueDate ? formatDate(*m_dueDate, u"EEE, MMM d") : QStringLiteral("Date");
}

QString TodoEditorController::timeLabel() const {
    return m_dueTime ? formatShortTime(*m_dueTime) : QStringLiteral("Time");
}

bool TodoEditorController::showDueTimeNote() const {
    return m_dueDate && m_dueTime && m_reminders.isEmpty();
}

void TodoEditorController::setDueDate(int year, int month, int day) {
    const QDate date(year, month, day);
    if (readOnly() || !date.isValid())
        return;
    m_dueDate = date;
    // The repeat editor keeps its own copy of the due date, so each change here has to be passed
    // on.
    m_repeat->setDue(date);
    announce();
}

void TodoEditorController::setDueTime(int hour, int minute) {
    const QTime time(hour, minute);
    if (readOnly() || !time.isValid())
        return;
    m_dueTime = time;
    announce();
}

// Clears the time along with the date. A chosen repeat stays, now with an invalid due date, and
// saveTask() refuses it until a date is set again.
void TodoEditorController::clearDue() {
    if (readOnly())
        return;
    m_dueDate.reset();
    m_dueTime.reset();
    m_repeat->setDue({});
    announce();
}

void TodoEditorController::setAutoComplete(bool on) {
    if (readOnly() || on == m_autoComplete)
        return;
    m_autoComplete = on;
    announce();
}

void TodoEditorController::setEstimate(const QString& text) {
    if (readOnly() || text == m_estimate)
        return;
    // Kept as typed and not parsed here, so a half-written duration raises no error before the
    // save.
    m_estimate = text;
    announce();
}

QStringList TodoEditorController::estimateChips() {
    return estimateChipLabels();
}

bool TodoEditorController::chipSelected(const QString& label, const QString& text) {
    return estimateChipSelected(text, label);
}

void TodoEditorController::tapEstimateChip(const QString& label) {
    setEstimate(estimateAfterChipTap(m_estimate, label));
}

QString TodoEditorController::addReminderLabel() const {
    return m_reminders.isEmpty() ? QStringLiteral("Add a reminder") : QStringLiteral("Add another reminder");
}

QString TodoEditorController::reminderHintText() const {
    return m_reminders.isEmpty() ? reminderHint(m_dueDate && m_dueTime) : QString();
}

QString TodoEditorController::saveLabel() const {
    return isEdit() ? QStringLiteral("Save changes") : QStringLiteral("Add task");
}

QVariantMap TodoEditorController::earliestDate() const {
    return dateParts(pickerRange(QDate::currentDate()).first);
}

QVariantMap TodoEditorController::latestDate() const {
    return dateParts(pickerRange(QDate::currentDate()).last);
}

QVariantMap TodoEditorController::dueDateDialogStart() const {
    // A due date outside the picker's range opens the dialog at a date within it; m_dueDate itself
    // is not touched.
    return dateParts(
        clampedToRange(m_dueDate.value_or(QDate::currentDate()), pickerRange(QDate::currentDate())));
}

QVariantMap TodoEditorController::dueTimeDialogStart() const {
    return timeParts(m_dueTime.value_or(nextQuarterHour(QTime::currentTime())));
}

QDateTime TodoEditorController::suggestedReminder() const {
    // The leading :: reaches the free function; without it the name would mean this method, which
    // takes no arguments.
    return ::suggestedReminder(m_given, m_dueDate, m_dueTime, QDateTime::currentDateTime());
}

// An index without a reminder, such as -1 for a new one, opens at the suggested moment.
QVariantMap TodoEditorController::reminderDialogStart(int index) const {
    const QDateTime start =
        index >= 0 && index < m_reminders.size() ? m_reminders.at(index) : suggestedReminder();
    // Only the date is limited to the picker's range; the time of day goes through as it is. Both
    // end up in one map.
    QVariantMap parts = dateParts(clampedToRange(start.date(), pickerRange(QDate::currentDate())));
    parts.insert(timeParts(start.time()));
    return parts;
}

// A negative index adds a reminder, any other moves the one at that index. A moment that does not
// exist, such as 25:00, is dropped.
void TodoEditorController::pickReminder(int index, int year, int month, int day, int hour, int minute) {
    const QDateTime moment(QDate(year, month, day), QTime(hour, minute));
    if (!moment.isValid())
        return;
    if (index < 0)
        addReminder(moment);
    else
        editReminder(index, moment);
}

void TodoEditorController::addReminderBefore(int minutes) {
    if (!m_dueDate || !m_dueTime || minutes < 0)
        return;
    // Due at 09:00, 30 minutes before gives 08:30. The product is taken in 64 bits because a large
    // int times 60 could overflow.
    addReminder(QDateTime(*m_dueDate, *m_dueTime).addSecs(-60 * qint64(minutes)));
}

void TodoEditorController::addReminder(const QDateTime& moment) {
    if (readOnly())
        return;
    m_reminders = withReminderAdded(m_reminders, moment);
    refresh();
}

void TodoEditorController::editReminder(int index, const QDateTime& moment) {
    if (readOnly())
        return;
    m_reminders = withReminderMoved(m_reminders, index, moment);
    refresh();
}

void TodoEditorController::removeReminder(int index) {
    if (readOnly() || index < 0 || index >= m_reminders.size())
        return;
    m_reminders.removeAt(index);
    refresh();
}

void TodoEditorController::setError(const QString& error) {
    m_error = error;
    announce();
}

void TodoEditorController::save() {
    if (readOnly() || m_saving)
        return;
    // A QCoro task runs at once up to its first wait, so m_saving is already set when this returns
    // with a request under way, and a second tap is refused.
    saveTask();
}

// All checks come before m_saving is set, so a refused form can be corrected and saved again. Only
// the first failing check shows its sentence.
QCoro::Task<> TodoEditorController::saveTask() {
    const QString title = m_title.trimmed();
    if (title.isEmpty()) {
        setError(QStringLiteral("Give your task a title."));
        co_return;
    }
    std::optional<int> estimate;
    try {
        estimate = parseDuration(m_estimate);
    } catch (const DurationFormatException& failure) {
        setError(failure.message());
        co_return;
    }
    if (m_repeat->repeats() && !m_dueDate) {
        setError(QStringLiteral("Give a repeating task a due date."));
        co_return;
    }
    if (!m_store) {
        setError(unreachableSentence());
        co_return;
    }

    m_saving = true;
    m_error.clear();
    announce();

    // A copy taken before the wait: what is typed while the request runs is not part of it.
    const NewTodo values = currentForm(estimate);
    QPointer<TodoEditorController> self(this);
    QPointer<TodoProvider> store = m_store;
    try {
        if (!m_given) {
            co_await store->addTodo(values);
        } else {
            // Compared with the form as it opened, not with the task itself, so values adjusted on
            // opening are not sent as changes.
            const TodoChanges changes = editedFields(m_opened, values);
            if (isEmpty(changes)) {
                // Nothing has been awaited on this path, so the signal goes out before save()
                // returns.
                emit saved(); // nothing to send
                co_return;
            }
            co_await store->editTodo(m_given->id(), changes);
        }
    } catch (const std::exception& failure) {
        // The form can be closed while the request runs, so no member may be touched before this
        // check.
        if (!self)
            co_return;
        // Cleared so that the user can try again; the announcement inside setError() covers this
        // change too.
        m_saving = false;
        setError(failureSentence(failure, u"Saving a task"));
        co_return;
    }
    if (self)
        emit saved(); // `saving` stays set until the sheet is gone
}
