#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 brenu developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A choice reaches QML as a named value (TodoFilters.Today, Choices.Week, TaskListBody.Loading,
# RepeatEditor.AfterCount, Qt.Monday), never as a bare number a reader has to look up. Lists every
# comparison of a property with a number, and every `case` on a number, and fails if there is one.
# Counts and sizes (count, length, depth, anything named ...Count) are numbers, not choices, and may
# be compared.
set -euo pipefail
src="${1:?usage: check_qml_choices.sh SRC_DIR}"
cd "$src"

counts='count|length|depth|openSheets|dayCount|dependents|hour|minute|second|value|x|y|width|height|size'
found=0
while IFS= read -r hit; do
    echo "$hit"
    found=1
done < <(grep -nHE '(\b[A-Za-z_][A-Za-z0-9_]*\.)+[A-Za-z_][A-Za-z0-9_]*[[:space:]]*[!=]==?[[:space:]]*-?[0-9]+\b|\bcase[[:space:]]+-?[0-9]+[[:space:]]*:' \
    $(find . -name '*.qml' | sort) | grep -vE "\.($counts|[A-Za-z]*Count)[[:space:]]*[!=]==?" || true)

if [[ "$found" -ne 0 ]]; then
    echo "Name the choice (an enum from C++, or Qt's) instead of comparing with a number." >&2
    exit 1
fi
echo "No QML file compares a choice with a bare number."
