#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 brenu developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The client's includes run one way only: screens, then widgets, then providers, then services, then
# platform and models; and screens and widgets hold no network class. Lists every include that
# breaks either and fails if there is one.
set -euo pipefail
src="${1:?usage: check_layers.sh SRC_DIR}"
cd "$src"

rank() {
    case "$1" in
    screens) echo 5 ;;
    widgets) echo 4 ;;
    providers) echo 3 ;;
    services) echo 2 ;;
    platform) echo 1 ;;
    models) echo 0 ;;
    *) echo "" ;;
    esac
}

upward=0
while IFS= read -r file; do
    from=$(rank "${file%%/*}")
    while IFS= read -r target; do
        to=$(rank "$target")
        # Platform and models are one floor: neither includes the other's callers, and models
        # include nothing of the app.
        if [[ -n "$to" && "$to" -gt "$from" ]] || [[ "${file%%/*}" == models && -n "$to" && "$target" != models ]]; then
            echo "$file includes from $target/"
            upward=1
        fi
    done < <(sed -n 's|^#include "\([a-z_]*\)/.*|\1|p' "$file" | sort -u)
    # The app's root, theme and start-up code sit above every layer; only screens and widgets,
    # which the root builds, may reach them.
    if [[ "$from" -lt 4 ]] && grep -qE '^#include "(brenu_app|theme|link_command|self_test[a-z_]*|qml_[a-z_]*)\.h"' "$file"; then
        echo "$file includes the app's top-level code"
        upward=1
    fi
    # Screens and widgets reach the service through a store: of the network layer they see only
    # the sentence for a failure and the shapes of a change (NewTodo, TodoChanges, ShareTarget).
    if [[ "$from" -ge 4 ]]; then
        while IFS= read -r header; do
            case "$header" in
            failure_sentence.h | todo_requests.h | share_requests.h) ;;
            *)
                echo "$file includes services/net/$header: screens reach the service through a store"
                upward=1
                ;;
            esac
        done < <(sed -n 's|^#include "services/net/\(.*\)"|\1|p' "$file")
    fi
done < <(find models platform services providers widgets screens -name '*.h' -o -name '*.cpp' | sort)

if [[ "$upward" -ne 0 ]]; then
    echo "Includes must run downward: screens, widgets, providers, services, then platform and models." >&2
    exit 1
fi
echo "Every include runs downward."
