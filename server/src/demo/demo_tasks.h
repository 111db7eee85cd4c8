// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <span>
#include <vector>

// The demo account's groups and tasks, laid out over the current week and the next.

struct DemoGroup {
    const char* name;
    const char* color;
    const char* parent; // nullptr for a top-level group
};

// When a demo task is due, counted in days from an anchor. `Now` tasks ignore `day` and `time`:
// they are due 45 minutes after the current quarter hour began, so with their estimate they are
// under way whenever the demo is first opened.
enum class DemoAnchor { Undated, Monday, Today, Now };

struct DemoTask {
    const char* title = "";
    const char* group = nullptr; // nullptr: in no group
    DemoAnchor anchor = DemoAnchor::Undated;
    int day = 0;                // days after the anchor (may be negative)
    const char* time = nullptr; // "HH:MM" or nullptr
    int priority = 2;           // 1 low, 2 medium, 3 high
    int estimate = 0;           // minutes, 0 for none
    const char* notes = "";
    std::vector<int> remindMinutesBefore = {}; // only for tasks with a time
    bool completed = false;
    bool autoComplete = false;
    bool staysOpenWhenPast = false;   // shows how a late task looks; others in the past are done
    const char* attachment = nullptr; // a file under server/demo/
};

std::span<const DemoGroup> demoGroups();
std::span<const DemoTask> demoTasks();
