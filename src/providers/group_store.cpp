// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "providers/group_store.h"

#include "models/records/optional_variant.h"
#include "models/text/visible_text.h"
#include "providers/copy_reading.h"
#include "providers/todo_provider.h"
#include "services/desktop/settings_service.h"
#include "services/net/api_exception.h"
#include "services/net/todo_requests.h"
#include "services/sync/sync_engine.h"

#include <algorithm>

namespace {

// Keeps the account's groups, sorted and with their open tasks counted, and remembers which are
// folded. The raw records come from the copy and the tasks from the task store; a change in either
// leads to count(), which rebuilds the list and signals only if it differs. Adding, editing and
// deleting go through the CopyStore helpers, which write to the copy and record a step. Folding is
// separate and goes to the settings.
const QString groupKind = QStringLiteral("category");

// A rename outranks a move: a new name and a new parent together give "Rename group %1". When
// neither differs, as with a new colour alone, it is "Change group %1". The %1 is left for
// stepText to fill.
QString groupStepText(const Category& before, const QString& name, std::optional<int> parent) {
    const bool renamed = before.name() != name;
    const bool moved = before.parent() != parent;
    return moved && !renamed ? QStringLiteral("Move group %1")
           : renamed         ? QStringLiteral("Rename group %1")
                             : QStringLiteral("Change group %1");
}

} // namespace

GroupStore::GroupStore(TodoProvider* tasks, SettingsService* settings, QObject* parent)
    : CopyStore(parent)
    , m_tasks(tasks)
    , m_settings(settings) {
    // Group steps go into the task store's history, so both kinds of change share one undo order.
    setHistory(tasks->history(), tasks->reloader());
    // The counts follow the tasks as the task store has read them, also while it writes a change
    // of its own (it reads the copy once the change is whole).
    connect(tasks, &TodoProvider::changed, this, &GroupStore::count);
}

void GroupStore::showCopy() {
    // The raw records are kept so that a change of tasks can be counted again without reading the
    // groups from the copy.
    m_records = sync() ? sync()->store()->records(groupKind) : QList<QJsonObject>();
    count();
}

void GroupStore::count() {
    QList<Category> groups =
        copy_reading::groupsCountingOpenTasks(m_records, m_tasks ? m_tasks->allTodos() : QList<Todo>());
    copy_reading::sortGroups(groups);
    // Stops here when a task change left every group as it was, which spares listeners a needless
    // rebuild.
    if (groups == m_groups)
        return;
    m_groups = std::move(groups);
    emit groupsChanged();
}

std::optional<Category> GroupStore::knownCategory(int id) const {
    for (const Category& group : m_groups) {
        if (group.id() == id)
            return group;
    }
    return std::nullopt;
}

void GroupStore::loadCollapsedGroups() {
    m_collapsed = m_settings->collapsedGroups();
    emit foldedChanged();
}

void GroupStore::toggleGroupExpanded(int groupId) {
    // remove() tells whether the id was there: a folded group is unfolded by it, any other is
    // folded by the insert.
    if (!m_collapsed.remove(groupId))
        m_collapsed.insert(groupId);
    emit foldedChanged();
    m_settings->setCollapsedGroups(m_collapsed);
}

QCoro::Task<> GroupStore::addCategory(QString name, QString color, std::optional<int> parent) {
    // Checked without hidden characters and outer spaces, so a name made only of those is refused
    // before anything is written.
    if (withoutHiddenControls(name).trimmed().isEmpty())
        throw ApiException(QStringLiteral("Give the group a name."));
    const QJsonObject fields = todo_requests::createCategoryBody(name, color, parent).toObject();
    // The copy needs values that the request does not carry, such as access and the counts;
    // `fields` stays as the request body.
    QJsonObject shown = fields;
    shown.insert(QStringLiteral("access"), QStringLiteral("owner"));
    shown.insert(QStringLiteral("is_shared"), false);
    shown.insert(QStringLiteral("share_count"), 0);
    shown.insert(QStringLiteral("todo_count"), 0);
    shown.insert(QStringLiteral("owner_name"), QJsonValue::Null);
    // Fills in a colour for display only when the request has none.
    if (!shown.value(QStringLiteral("color")).isString())
        shown.insert(QStringLiteral("color"), QStringLiteral("#14b8a6"));
    createLocally(groupKind, shown, fields, QStringLiteral("Add group %1"));
    co_return;
}

QCoro::Task<> GroupStore::editCategory(int id, QString name, QString color, std::optional<int> parent) {
    // Read before the update, which refreshes m_groups. For an unknown group the label stays
    // empty, so the change is made without a step.
    const std::optional<Category> before = knownCategory(id);
    updateLocally(groupKind, id, todo_requests::updateCategoryBody(name, color, parent).toObject(),
                  before ? groupStepText(*before, name, parent) : QString());
    co_return;
}

QCoro::Task<> GroupStore::deleteCategory(int id) {
    removeLocally(groupKind, id, QStringLiteral("Delete group %1"));
    co_return;
}

QCoro::Task<> GroupStore::restoreCategory(int id) {
    // Unlike the other changes, this one waits for the round, and a refusal by the service reaches
    // the caller as an ApiException.
    co_await restoreLocally(groupKind, id, QStringLiteral("Restore group %1"));
}

QVariantList GroupStore::categoryList() const {
    return variantList(m_groups);
}

QVariantList GroupStore::collapsedGroupList() const {
    QList<int> ids = m_collapsed.values();
    // A set has no fixed order; sorting gives the same list for the same ids.
    std::sort(ids.begin(), ids.end());
    return variantList(ids);
}
