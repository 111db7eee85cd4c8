/*
 * Builds a task from a JSON object and answers questions about it from the fields read there.
 * fromJson() fills each field once, with defaults for much of what may be absent, and the other
 * methods only read them or return a changed copy. The due time stays as text and is taken apart
 * anew by each method that needs it. The methods at the end hand optional fields and lists over as
 * QVariants.
 */
#include "todo.h"

#include "colour_value.h"
#include "json_reader.h"
#include "local_time.h"
#include "optional_variant.h"

#include <QStringList>

namespace {

// Used when the task has no category colour; it is also the fallback passed along with a colour
// text.
const quint32 noGroupColour = 0xFF94A3B8;

// "due_date": an empty text is no date, and so is a text that names no real day: the list around
// the task is still worth showing.
QDate readDueDate(const JsonReader& reader) {
    const std::optional<QString> text = reader.optionalText("due_date");
    if (!text || text->isEmpty())
        return {};
    return QDate::fromString(*text, Qt::ISODate);
}

// The whole piece must be a number: "30" gives 30, while "30Z" or a missing piece gives nothing.
std::optional<int> leadingInt(const QStringList& pieces, qsizetype index) {
    if (index >= pieces.size())
        return std::nullopt;
    bool ok = false;
    const int value = pieces[index].toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

Todo Todo::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, "Todo");
    Todo todo;
    // Only the id and the title are read as required; the other fields here have a default or may
    // stay empty.
    todo.m_id = reader.requiredInt("id");
    todo.m_title = reader.requiredText("title");
    todo.m_notes = reader.textOr("notes", QString());
    todo.m_category = reader.optionalInt("category");
    todo.m_categoryName = reader.optionalText("category_name");
    todo.m_categoryColor = reader.optionalText("category_color");
    // This default and the label's are set apart from each other, so change 2 and "Medium"
    // together.
    todo.m_priority = reader.intOr("priority", 2);
    todo.m_priorityLabel = reader.textOr("priority_label", QStringLiteral("Medium"));
    todo.m_dueDate = readDueDate(reader);
    todo.m_dueTime = reader.nonEmptyText("due_time");
    todo.m_completed = reader.boolOr("completed", false);
    todo.m_autoComplete = reader.boolOr("auto_complete", false);
    todo.m_estimatedMinutes = reader.optionalInt("estimated_minutes");
    // Without an "access" field the task counts as the user's own, and so as editable.
    todo.m_access = reader.textOr("access", QStringLiteral("owner"));
    todo.m_isShared = reader.boolOr("is_shared", false);
    todo.m_ownerName = reader.optionalText("owner_name");
    for (const QJsonObject& object : reader.objectList("reminders"))
        todo.m_reminders.append(Reminder::fromJson(object));
    for (const QJsonObject& object : reader.objectList("attachments"))
        todo.m_attachments.append(Attachment::fromJson(object));
    return todo;
}

// Any other access value, one not known here included, leaves the task read-only.
bool Todo::canEdit() const {
    return m_access == u"owner" || m_access == u"write";
}

bool Todo::isMine() const {
    return m_access == u"owner";
}

// Needs both a date and a time; a task with only a date gives an invalid QDateTime. "14:30:00" is
// read as 14:30, its seconds dropped, and a piece that is no number counts as 0.
QDateTime Todo::dueAt() const {
    if (!m_dueDate.isValid() || !m_dueTime)
        return {};
    const QStringList pieces = m_dueTime->split(u':');
    const int hour = leadingInt(pieces, 0).value_or(0);
    const int minute = leadingInt(pieces, 1).value_or(0);
    return localDateTime(m_dueDate, hour, minute);
}

std::optional<DueTimeParts> Todo::dueTimeParts() const {
    if (!m_dueTime)
        return std::nullopt;
    const QStringList pieces = m_dueTime->split(u':');
    const std::optional<int> hour = leadingInt(pieces, 0);
    // Unlike dueAt(), an unreadable hour gives nothing here, while an unreadable minute still
    // becomes 0.
    if (!hour)
        return std::nullopt;
    return DueTimeParts{*hour, leadingInt(pieces, 1).value_or(0)};
}

std::optional<QString> Todo::dueTimeLabel() const {
    if (!m_dueTime)
        return std::nullopt;
    // Cuts "14:30:00" to "14:30"; a shorter text is returned whole.
    return m_dueTime->left(5);
}

quint32 Todo::categoryColorValue() const {
    return colourValueFromText(m_categoryColor.value_or(QString()), noGroupColour);
}

// Only the copy changes; this task keeps its own state.
Todo Todo::copyWith(bool completed) const {
    Todo copy = *this;
    copy.m_completed = completed;
    return copy;
}

QVariant Todo::categoryOrNull() const {
    return variantOrNull(m_category);
}
QVariant Todo::categoryNameOrNull() const {
    return variantOrNull(m_categoryName);
}
// The colour text as it was read, without the fallback that categoryColorValue() applies.
QVariant Todo::categoryColorOrNull() const {
    return variantOrNull(m_categoryColor);
}
QVariant Todo::dueTimeOrNull() const {
    return variantOrNull(m_dueTime);
}
QVariant Todo::estimatedMinutesOrNull() const {
    return variantOrNull(m_estimatedMinutes);
}
QVariant Todo::ownerNameOrNull() const {
    return variantOrNull(m_ownerName);
}
QVariant Todo::dueTimeLabelOrNull() const {
    return variantOrNull(dueTimeLabel());
}
QVariantList Todo::reminderList() const {
    return variantList(m_reminders);
}
QVariantList Todo::attachmentList() const {
    return variantList(m_attachments);
}
// Goes through categoryColorValue(), so a task without a colour gets the fallback's name.
QString Todo::categoryColorValueName() const {
    return colourValueName(categoryColorValue());
}
