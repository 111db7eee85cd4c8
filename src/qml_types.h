#pragma once

// Types from the non-QML libraries that QML code names: the task list model handed out by the
// list screen, and the settings choices, which QML reads as Choices.Dark, Choices.Week and so on.

#include "providers/todo_list_model.h"
#include "services/settings_choices.h"

#include <QtQml/qqmlregistration.h>

struct TodoListModelForeign {
    Q_GADGET
    QML_FOREIGN(TodoListModel)
    QML_ANONYMOUS
};

namespace ChoicesForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(Choices)
QML_NAMED_ELEMENT(Choices)
} // namespace ChoicesForeign
