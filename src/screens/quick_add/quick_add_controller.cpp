// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "quick_add_controller.h"

#include "brenu_app.h"
#include "models/planning/schedule_duration.h"
#include "platform/log_categories.h"
#include "providers/group_store.h"
#include "providers/todo_provider.h"
#include "screens/common/reported_request.h"
#include "screens/editor/todo_editor_rules.h"
#include "services/net/failure_sentence.h"

#include <QCoroTask>
#include <QPointer>

namespace {

// Turns one typed line into a task. A change to the text, the clock, the groups or the released
// chips runs reparse, which rebuilds m_draft and the chip maps from scratch, and create fills the
// task from that draft, not from the raw text. Releases live in m_released and go to the parser on
// each pass, so they outlast further typing. Saving is asynchronous, with m_saving admitting one
// request at a time. The full editor can take over instead: editorDraft hands it the draft, and
// finishDraft empties the field if the line is still the same.
QList<QuickAddGroup> groupsOf(const GroupStore* store) {
    QList<QuickAddGroup> groups;
    if (!store)
        return groups;
    for (const Category& category : store->categories()) {
        // Groups that fail canEdit are not offered to the parser as a match for a #.
        if (category.canEdit())
            groups.append({category.id(), category.name(), category.pathLabel()});
    }
    return groups;
}

} // namespace

QuickAddController::QuickAddController(QObject* parent)
    : QuickAddController(BrenuApp::current() ? BrenuApp::current()->todoProvider() : nullptr,
                         BrenuApp::current() ? BrenuApp::current()->groupStore() : nullptr, parent) {}

QuickAddController::QuickAddController(TodoProvider* store, GroupStore* groups, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_groups(groups)
    , m_now([] { return QDateTime::currentDateTime(); })
    , m_locale(QLocale::system()) {
    // New or renamed groups change what a # names.
    if (m_groups)
        connect(m_groups, &GroupStore::groupsChanged, this, &QuickAddController::reparse);
}

void QuickAddController::setClock(std::function<QDateTime()> now, QLocale locale) {
    m_now = std::move(now);
    m_locale = std::move(locale);
    reparse();
}

void QuickAddController::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    // A blank line ends the releases, so the same words typed for the next task are read as a
    // field again.
    if (m_text.trimmed().isEmpty())
        m_released.clear();
    m_error.clear();
    reparse();
}

void QuickAddController::reparse() {
    // The clock is read on each pass and not again on submit, so relative words count from the
    // last parse.
    m_draft = QuickAddParser(m_now(), m_locale, groupsOf(m_groups)).parse(m_text, m_released);
    QVariantList chips;
    for (const QuickAddPiece& piece : m_draft.pieces) {
        chips.append(QVariantMap{{QStringLiteral("kind"), piece.kindName()},
                                 {QStringLiteral("label"), piece.label},
                                 {QStringLiteral("words"), piece.words},
                                 {QStringLiteral("start"), piece.start},
                                 {QStringLiteral("length"), piece.length}});
    }
    // Typing plain title words leaves the chips equal, and then only changed goes out.
    if (chips != m_chips) {
        m_chips = chips;
        emit chipsChanged();
    }
    emit changed();
}

void QuickAddController::releaseChip(int index) {
    if (index < 0 || index >= m_draft.pieces.size())
        return;
    const QuickAddPiece& piece = m_draft.pieces.at(index);
    // The reference points into m_draft, which reparse replaces: kind and words are copied first,
    // and piece must not be used afterwards.
    m_released.append({piece.kind, piece.words});
    reparse();
}

bool QuickAddController::releaseChipAt(int position) {
    for (int i = 0; i < m_draft.pieces.size(); ++i) {
        if (m_draft.pieces.at(i).start == position) {
            // Returns right after the release, because reparse has replaced the pieces this loop
            // walks.
            releaseChip(i);
            return true;
        }
    }
    return false;
}

void QuickAddController::clearError() {
    if (m_error.isEmpty())
        return;
    m_error.clear();
    emit changed();
}

void QuickAddController::clear() {
    m_text.clear();
    m_released.clear();
    m_error.clear();
    reparse();
}

void QuickAddController::submit() {
    // A second Enter while the request runs would make the task twice.
    if (m_saving)
        return;
    if (m_draft.title.trimmed().isEmpty()) {
        // A blank line clears the error silently; a line whose words all became chips has text but
        // no title, and gets the message.
        m_error = m_text.trimmed().isEmpty() ? QString() : QStringLiteral("Give your task a title.");
        emit changed();
        return;
    }
    if (!m_store) {
        m_error = unreachableSentence();
        emit changed();
        return;
    }
    create();
}

void QuickAddController::create() {
    NewTodo todo;
    todo.title = m_draft.title.trimmed();
    // editorDraft repeats this default of 2; keep them equal, or Enter and the editor would give
    // the same line different priorities.
    todo.priority = m_draft.priority.value_or(2);
    todo.categoryId = m_draft.categoryId;
    todo.dueDate = m_draft.dueDate;
    if (m_draft.dueTime)
        todo.dueTime = dueTimeText(*m_draft.dueTime);
    todo.estimatedMinutes = m_draft.estimatedMinutes;
    todo.recurrence = m_draft.recurrence;
    todo.timeZone = userTimeZoneName();

    m_saving = true;
    m_error.clear();
    emit changed();
    QPointer<TodoProvider> store = m_store;
    const auto call = [store, todo]() -> QCoro::Task<void> { co_await store->addTodo(todo); };
    // Line and title are captured by value because the field stays editable during the request. If
    // "Milk" was sent and the field now reads "Milk and eggs", the texts differ and the field is
    // kept.
    const auto done = [this, line = m_text, title = todo.title](const QString& failure) {
        // Reset on success and failure alike, since submit returns early while it is set.
        m_saving = false;
        if (!failure.isEmpty()) {
            qCDebug(lcApp).noquote() << "Quick add could not make a task:" << failure;
            m_error = failure;
            emit changed();
            return;
        }
        // What was typed meanwhile stays for the next task.
        if (m_text == line)
            clear();
        else
            emit changed();
        emit created(title);
    };
    // Named locals: a temporary handed to a coroutine is destroyed twice by this compiler.
    QPointer<QObject> self(this);
    const QString attempt = QStringLiteral("Quick add");
    runReporting(self, attempt, call, done);
}

QVariantMap QuickAddController::editorDraft() const {
    QVariantMap draft{{QStringLiteral("title"), m_draft.title.trimmed()},
                      {QStringLiteral("line"), m_text},
                      {QStringLiteral("priority"), m_draft.priority.value_or(2)},
                      {QStringLiteral("estimate"), formatDuration(m_draft.estimatedMinutes)}};
    // Fields the line did not set are left out of the map, so a reader must test for the key.
    if (m_draft.categoryId)
        draft.insert(QStringLiteral("categoryId"), *m_draft.categoryId);
    if (m_draft.dueDate)
        draft.insert(QStringLiteral("dueDate"), m_draft.dueDate->toString(Qt::ISODate));
    if (m_draft.dueTime)
        draft.insert(QStringLiteral("dueTime"), dueTimeText(*m_draft.dueTime));
    if (m_draft.recurrence)
        draft.insert(QStringLiteral("recurrence"), *m_draft.recurrence);
    return draft;
}

void QuickAddController::finishDraft(const QVariantMap& draft) {
    if (draft.value(QStringLiteral("line")).toString() == m_text)
        clear();
}
