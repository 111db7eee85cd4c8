// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Types from the non-QML libraries that QML code names: the task list model handed out by the
// list screen, the store's change history, the settings choices, which QML reads as Choices.Dark,
// Choices.Week and so on, the list filters (TodoFilters.Today, ...), and the item model base class, which
// Qt 6.4 describes to no QML module, so the tooling could not follow our models down to it.

#include "models/records/todo_filter.h"
#include "providers/change_history.h"
#include "providers/keyed_list_model.h"
#include "providers/todo_list_model.h"
#include "services/desktop/settings_choices.h"

#include <QAbstractItemModel>
#include <QtQml/qqmlregistration.h>

struct TodoListModelForeign {
    Q_GADGET
    QML_FOREIGN(TodoListModel)
    QML_ANONYMOUS
};

struct KeyedListModelForeign {
    Q_GADGET
    QML_FOREIGN(KeyedListModel)
    QML_ANONYMOUS
};

struct ChangeHistoryForeign {
    Q_GADGET
    QML_FOREIGN(ChangeHistory)
    QML_ANONYMOUS
};

struct AbstractItemModelForeign {
    Q_GADGET
    QML_FOREIGN(QAbstractItemModel)
    QML_ANONYMOUS
};

namespace TodoFiltersForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(TodoFilters)
QML_NAMED_ELEMENT(TodoFilters)
} // namespace TodoFiltersForeign

namespace ChoicesForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(Choices)
QML_NAMED_ELEMENT(Choices)
} // namespace ChoicesForeign
