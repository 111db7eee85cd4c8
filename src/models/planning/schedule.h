// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The planning rules in one include: lengths, lateness and weeks, the week plan, and now slices.
#include "schedule_deadlines.h"
#include "schedule_duration.h"
#include "schedule_now.h"
#include "schedule_plan.h"
#include "schedule_week.h"
