// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "todo.h"
#include "models/text/visible_text.h"

#include "colour_value.h"
#include "iso_date_time.h"
#include "json_reader.h"
#include "local_time.h"
#include "models/text/date_format.h"
#include "optional_variant.h"
#include "repeat_rule.h"

#include <QStringList>

namespace {

const quint32 noGroupColour = 0xFF94A3B8;

// "due_date": an empty text is no date, and so is a text that names no real day: the list around
// the task is still worth showing.
QDate readDueDate(const JsonReader& reader) {
    const std::optional<QString> text = reader.optionalText("due_date");
    if (!text || text->isEmpty())
        return {};
    // A text such as "2026-02-30" gives an invalid QDate, which is already this class's value for
    // "none", so no further check is needed.
    return QDate::fromString(*text, Qt::ISODate);
}

// Gives none both for a piece that is not there and for one that is not a whole number, so each
// caller picks its own fallback. The reading is decimal: "09" gives 9.
std::optional<int> leadingInt(const QStringList& pieces, qsizetype index) {
    if (index >= pieces.size())
        return std::nullopt;
    bool ok = false;
    const int value = pieces[index].toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

struct Todo::Data {
    int id = 0;
    QString title;
    QString notes;
    std::optional<int> category;
    std::optional<QString> categoryName;
    std::optional<QString> categoryColor;
    int priority = 2;
    QString priorityLabel = QStringLiteral("Medium");
    QDate dueDate;
    std::optional<QString> dueTime;
    bool completed = false;
    bool autoComplete = false;
    std::optional<int> estimatedMinutes;
    QString access = QStringLiteral("owner");
    bool isShared = false;
    std::optional<QString> ownerName;
    QList<Reminder> reminders;
    QList<Attachment> attachments;
    std::optional<QString> recurrence;
    QString recurrenceFrom = QStringLiteral("due");
    QList<QDate> laterOccurrences;
    QList<CompletedOccurrence> completions;
    // Set on a projected copy: the due date of the open occurrence it was made from.
    QDate projectedFrom;

    // Read once from dueTime: the planning rules ask for them for every task on every rebuild.
    std::optional<DueTimeParts> dueTimeParts;
    // Kept apart from dueTimeParts because the two treat a bad hour differently: dueAt() falls
    // back to hour 0, while dueTimeParts() reports none.
    int dueAtHour = 0;
    int dueAtMinute = 0;

    // Being defaulted, this takes in new fields by itself. It also compares projectedFrom, so a
    // projected copy differs from the open task even when both fall on the same date.
    friend bool operator==(const Data&, const Data&) = default;
};

Todo::Todo() {
    // Default-made tasks (placeholders in containers) share one empty body.
    static const std::shared_ptr<const Data> empty = std::make_shared<const Data>();
    m_data = empty;
}

Todo Todo::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, "Todo");
    auto data = std::make_shared<Data>();
    data->id = reader.requiredInt("id");
    data->title = withoutHiddenControls(reader.requiredText("title"));
    data->notes = reader.textOr("notes", QString());
    data->category = reader.optionalInt("category");
    data->categoryName = visibleName(reader.optionalText("category_name"));
    data->categoryColor = reader.optionalText("category_color");
    data->priority = reader.intOr("priority", 2);
    data->priorityLabel = reader.textOr("priority_label", QStringLiteral("Medium"));
    data->dueDate = readDueDate(reader);
    // An empty text counts as no due time, so later code can take a set dueTime to mean there is
    // something to split. The recurrence below is read the same way, which lets repeats() test
    // has_value() alone.
    data->dueTime = reader.nonEmptyText("due_time");
    data->completed = reader.boolOr("completed", false);
    data->autoComplete = reader.boolOr("auto_complete", false);
    data->estimatedMinutes = reader.optionalInt("estimated_minutes");
    data->access = reader.textOr("access", QStringLiteral("owner"));
    data->isShared = reader.boolOr("is_shared", false);
    data->ownerName = visibleName(reader.optionalText("owner_name"));
    for (const QJsonObject& object : reader.objectList("reminders"))
        data->reminders.append(Reminder::fromJson(object));
    for (const QJsonObject& object : reader.objectList("attachments"))
        data->attachments.append(Attachment::fromJson(object));
    data->recurrence = reader.nonEmptyText("recurrence");
    data->recurrenceFrom = reader.textOr("recurrence_from", QStringLiteral("due"));
    // Checked for its type only; the time zone is not stored in the task.
    reader.checkOptionalText("time_zone");
    for (const QString& text : reader.textList("later_occurrences")) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        // A text that names no real day is skipped without failing the task, so laterOccurrences()
        // holds valid dates only.
        if (date.isValid())
            data->laterOccurrences.append(date);
    }
    for (const QJsonObject& object : reader.objectList("completions")) {
        const JsonReader completion(object, "Completion");
        // Unlike the later occurrences, a completion with an unreadable due date is kept, with an
        // invalid `occurrence`. completionLabels() has to test for that before it prints the date.
        data->completions.append(CompletedOccurrence{
            QDate::fromString(completion.textOr("occurrence", QString()), Qt::ISODate),
            parseIsoDateTime(completion.textOr("completed_at", QString())).toLocalTime()});
    }

    if (data->dueTime) {
        // A bad hour gives no parts but hour 0 for dueAt; a bad or missing minute is 0 for both.
        const QStringList pieces = data->dueTime->split(u':');
        const std::optional<int> hour = leadingInt(pieces, 0);
        const int minute = leadingInt(pieces, 1).value_or(0);
        // "09:30:15" gives 9 and 30, and the seconds are not read. "ab:30" leaves the parts unset,
        // yet hour 0 and minute 30 are stored for dueAt(). "25:00" passes through as hour 25,
        // since no range is checked here.
        if (hour)
            data->dueTimeParts = DueTimeParts{*hour, minute};
        data->dueAtHour = hour.value_or(0);
        data->dueAtMinute = minute;
    }

    Todo todo;
    // The pointer becomes one to const Data here, which ends the time in which the body may be
    // written.
    todo.m_data = std::move(data);
    return todo;
}

int Todo::id() const {
    return d().id;
}
QString Todo::title() const {
    return d().title;
}
QString Todo::notes() const {
    return d().notes;
}
std::optional<int> Todo::category() const {
    return d().category;
}
std::optional<QString> Todo::categoryName() const {
    return d().categoryName;
}
std::optional<QString> Todo::categoryColor() const {
    return d().categoryColor;
}
int Todo::priority() const {
    return d().priority;
}
QString Todo::priorityLabel() const {
    return d().priorityLabel;
}
QDate Todo::dueDate() const {
    return d().dueDate;
}
bool Todo::hasDueDate() const {
    return d().dueDate.isValid();
}
std::optional<QString> Todo::dueTime() const {
    return d().dueTime;
}
bool Todo::completed() const {
    return d().completed;
}
bool Todo::autoComplete() const {
    return d().autoComplete;
}
std::optional<int> Todo::estimatedMinutes() const {
    return d().estimatedMinutes;
}
QString Todo::access() const {
    return d().access;
}
bool Todo::isShared() const {
    return d().isShared;
}
std::optional<QString> Todo::ownerName() const {
    return d().ownerName;
}
QList<Reminder> Todo::reminders() const {
    return d().reminders;
}
QList<Attachment> Todo::attachments() const {
    return d().attachments;
}

std::optional<QString> Todo::recurrence() const {
    return d().recurrence;
}
QString Todo::recurrenceFrom() const {
    return d().recurrenceFrom;
}
QString Todo::repeatLabel() const {
    if (!d().recurrence)
        return {};
    // The rule is parsed anew on each call. A text outside the part RepeatRule knows is shown as
    // it came, so the user still sees that the task repeats.
    const auto rule = RepeatRule::fromText(*d().recurrence);
    return rule ? rule->description() : *d().recurrence;
}
QList<QDate> Todo::laterOccurrences() const {
    return d().laterOccurrences;
}
QList<CompletedOccurrence> Todo::completions() const {
    return d().completions;
}
QStringList Todo::completionLabels() const {
    QStringList labels;
    for (const CompletedOccurrence& done : d().completions) {
        QString label = QStringLiteral("Done ") + formatDate(done.completedAt, u"MMM d");
        // completedAt was turned to local time in fromJson(), so date() is the user's own day. A
        // task due Jan 5 and done Jan 5 reads "Done Jan 5"; done on Jan 6 it reads "Done Jan 6
        // (due Jan 5)".
        if (done.occurrence.isValid() && done.occurrence != done.completedAt.date())
            label += QStringLiteral(" (due ") + formatDate(done.occurrence, u"MMM d") + u')';
        labels.append(label);
    }
    return labels;
}

Todo Todo::projectedOn(QDate date) const {
    auto data = std::make_shared<Data>(d());
    // Projecting a projected copy keeps the first origin: a task due May 1, projected on May 8 and
    // that copy again on May 15, still points back to May 1. A task without a due date leaves this
    // invalid, so isProjected() stays false for its copy.
    data->projectedFrom = d().projectedFrom.isValid() ? d().projectedFrom : d().dueDate;
    data->dueDate = date;
    // The copy stands for an occurrence still to come, so it starts open whatever the state of its
    // source.
    data->completed = false;
    Todo copy;
    copy.m_data = std::move(data);
    return copy;
}
bool Todo::isProjected() const {
    return d().projectedFrom.isValid();
}
Todo Todo::openOccurrence() const {
    if (!isProjected())
        return *this;
    auto data = std::make_shared<Data>(d());
    data->dueDate = d().projectedFrom;
    // Clearing the origin makes isProjected() false again. The due date above is read from d(),
    // the untouched source, so it does not depend on this reset.
    data->projectedFrom = QDate();
    Todo copy;
    copy.m_data = std::move(data);
    return copy;
}

bool operator==(const Todo& a, const Todo& b) {
    // Copies that share a body are equal without looking at a field. Separate bodies, as after a
    // reload, are compared field by field.
    return a.m_data == b.m_data || *a.m_data == *b.m_data;
}

bool Todo::canEdit() const {
    // Any other word, "read" included, means no editing. A task sent without "access" takes
    // "owner" in fromJson() and can therefore be edited.
    return d().access == u"owner" || d().access == u"write";
}

bool Todo::isMine() const {
    return d().access == u"owner";
}

QDateTime Todo::dueAt() const {
    if (!d().dueDate.isValid() || !d().dueTime)
        return {};
    return localDateTime(d().dueDate, d().dueAtHour, d().dueAtMinute);
}

std::optional<qint64> Todo::dueAtMsecs(LocalDayClock& clock) const {
    if (!d().dueDate.isValid() || !d().dueTime)
        return std::nullopt;
    // Uses the same guard and the same stored hour and minute as dueAt(), so a change to one has
    // to be made in the other for both to name the same moment.
    return clock.msecsAt(d().dueDate, d().dueAtHour, d().dueAtMinute);
}

std::optional<DueTimeParts> Todo::dueTimeParts() const {
    return d().dueTimeParts;
}

std::optional<QString> Todo::dueTimeLabel() const {
    if (!d().dueTime)
        return std::nullopt;
    // Cuts by character count and so relies on a two-digit hour: "09:30:15" becomes "09:30". A
    // text of five characters or fewer comes back whole.
    return d().dueTime->left(5);
}

quint32 Todo::categoryColorValue() const {
    return colourValueFromText(d().categoryColor.value_or(QString()), noGroupColour);
}

Todo Todo::copyWith(bool completed) const {
    auto data = std::make_shared<Data>(d());
    data->completed = completed;
    Todo copy;
    copy.m_data = std::move(data);
    return copy;
}

QVariant Todo::categoryOrNull() const {
    return variantOrNull(d().category);
}
QVariant Todo::categoryNameOrNull() const {
    return variantOrNull(d().categoryName);
}
QVariant Todo::categoryColorOrNull() const {
    return variantOrNull(d().categoryColor);
}
QVariant Todo::dueTimeOrNull() const {
    return variantOrNull(d().dueTime);
}
QVariant Todo::estimatedMinutesOrNull() const {
    return variantOrNull(d().estimatedMinutes);
}
QVariant Todo::ownerNameOrNull() const {
    return variantOrNull(d().ownerName);
}
QVariant Todo::dueTimeLabelOrNull() const {
    return variantOrNull(dueTimeLabel());
}
QVariantList Todo::reminderList() const {
    return variantList(d().reminders);
}
QVariantList Todo::attachmentList() const {
    return variantList(d().attachments);
}
QString Todo::categoryColorValueName() const {
    // The property carries the colour as text, made from the same number C++ callers get, so the
    // grey fallback applies here too.
    return colourValueName(categoryColorValue());
}
