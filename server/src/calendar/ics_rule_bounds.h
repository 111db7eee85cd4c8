#pragma once

#include <libical/ical.h>

// Checks made before a repeat rule is unrolled. libical's iterator searches step by step for the
// next time a rule allows; for some rules that search never ends or takes minutes inside a single
// call, where no time budget can stop it. Such rules are not unrolled: their event keeps its first
// occurrence only.

// False when the rule's BY parts leave no day at all: the 30th of February, day 400 of the year,
// week 60.
bool ruleCanMatch(const icalrecurrencetype& rule);

// True when the rule steps by the second, minute or hour but keeps only certain days or months:
// the iterator then walks every step of the days it skips.
bool ruleStepsTooFine(const icalrecurrencetype& rule);
