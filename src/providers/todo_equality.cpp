/*
 * Compares two tasks field by field, with the plain values first and the reminder and attachment
 * lists last. The && chain stops at the first difference, so the lists are walked just when the
 * values before them agree.
 */
#include "providers/todo_equality.h"

namespace {

// Giving std::equal both end iterators makes lists of different length unequal instead of reading
// past the shorter one. Order counts: the same two reminders swapped are a difference.
bool sameReminders(const QList<Reminder>& a, const QList<Reminder>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Reminder& x, const Reminder& y) {
        return x.id() == y.id() && x.remindAt() == y.remindAt();
    });
}

bool sameAttachments(const QList<Attachment>& a, const QList<Attachment>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Attachment& x, const Attachment& y) {
        return x.id() == y.id() && x.name() == y.name() && x.sizeLabel() == y.sizeLabel() &&
               x.contentType() == y.contentType() && x.url() == y.url();
    });
}

} // namespace

// Labels and names are compared beside their ids, so a renamed group makes its tasks differ
// although the category id stays the same.
bool sameTodo(const Todo& a, const Todo& b) {
    return a.id() == b.id() && a.title() == b.title() && a.notes() == b.notes() &&
           a.category() == b.category() && a.categoryName() == b.categoryName() &&
           a.categoryColor() == b.categoryColor() && a.priority() == b.priority() &&
           a.priorityLabel() == b.priorityLabel() && a.dueDate() == b.dueDate() &&
           a.dueTime() == b.dueTime() && a.completed() == b.completed() &&
           a.autoComplete() == b.autoComplete() && a.estimatedMinutes() == b.estimatedMinutes() &&
           a.access() == b.access() && a.isShared() == b.isShared() && a.ownerName() == b.ownerName() &&
           sameReminders(a.reminders(), b.reminders()) && sameAttachments(a.attachments(), b.attachments());
}
