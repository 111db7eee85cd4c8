#pragma once

#include "models/todo.h"

// Whether two versions of a task would show the same: every field the service sent. The list model
// reports a row as changed only when this is false, so it must miss no field.
bool sameTodo(const Todo& a, const Todo& b);
