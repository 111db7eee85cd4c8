#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 brenu developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Unrolls repeat rules with python-dateutil, an expander written apart from the server's.

Reads a JSON list of {"rule": RRULE text, "start": "YYYY-MM-DD", "through": "YYYY-MM-DD",
"limit": N} on stdin and writes, for each, {"next": the first date after start or null,
"later": the dates after start up to through, at most limit} as a JSON list on stdout.
"""
import datetime
import json
import sys

from dateutil import rrule


def day(text):
    return datetime.datetime.strptime(text, "%Y-%m-%d")


def unroll(item):
    start = day(item["start"])
    rule = rrule.rrulestr(item["rule"], dtstart=start)
    following = rule.after(start)
    later = []
    for moment in rule.xafter(start, count=item["limit"]):
        if moment > day(item["through"]):
            break
        later.append(moment.strftime("%Y-%m-%d"))
    return {"next": following.strftime("%Y-%m-%d") if following else None, "later": later}


json.dump([unroll(item) for item in json.load(sys.stdin)], sys.stdout)
