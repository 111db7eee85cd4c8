// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/category.h"

#include <QString>

// The sentences of a group's sheet: who it is shared with, and what the user may do in it.

// "Shared by {owner} · {access}" for a group someone else owns; the task list's header says it too.
QString sharedByLine(const Category& group);

// "Shared by {owner} · {access}", "Only you" or "Shared with {n} person(s)".
QString groupSharingLine(const Category& group);

// For a group someone else owns: what the user may do ("You can add and tick off tasks" or "You
// can only look at this list").
QString groupAccessTitle(const Category& group);

// "Ask {owner} to change your access."
QString groupAccessHint(const Category& group);
