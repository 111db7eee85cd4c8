#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 brenu developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""evolution-data-server as a CalDAV client, driven through its own API as GNOME To Do drives it.

Run inside a private D-Bus session with an unlocked keyring and a private home (caldav_clients.py
does that): a CalDAV task list is set up as a source, tasks are made, changed and completed through
ECal.Client the way GNOME To Do makes them, the list is refreshed from the server, and each task
as the client now shows it is printed as JSON: {uid: [content lines]}.

Usage: eds_tasks.py PORT PATH USER PASSWORD
"""

import json
import os
import sys

import gi

gi.require_version("EDataServer", "1.2")
gi.require_version("ECal", "2.0")
gi.require_version("ICalGLib", "3.0")
from gi.repository import ECal, EDataServer, ICalGLib  # noqa: E402

SOURCE = """[Data Source]
DisplayName=brenu
Enabled=true
Parent=

[Task List]
BackendName=caldav
Selected=true

[Authentication]
Host=127.0.0.1
Method=plain/password
Port={port}
User={user}
RememberPassword=true

[Security]
Method=none

[WebDAV Backend]
ResourcePath={path}
AvoidIfmatch=false

[Offline]
StaySynchronized=false
"""

# What GNOME To Do writes for a new task, a task with a due date and notes, and one of priority.
TASKS = {
    "todo-plain": "SUMMARY:Buy bread\r\n",
    "todo-dated": ("SUMMARY:Renew passport\r\nDESCRIPTION:Photos first\r\n"
                   "DUE;VALUE=DATE:20990301\r\n"),
    "todo-urgent": "SUMMARY:Call the bank\r\nPRIORITY:1\r\n",
}

STAMPS = ("DTSTAMP", "LAST-MODIFIED", "CREATED", "X-EVOLUTION-CALDAV")


def lines_of(component):
    text = component.as_ical_string().replace("\r\n ", "").replace("\r\n\t", "")
    return [line for line in text.split("\r\n") if line and not line.startswith(STAMPS)]


def main():
    port, path, user, password = sys.argv[1:5]
    sources = os.path.join(os.environ["XDG_CONFIG_HOME"], "evolution", "sources")
    os.makedirs(sources, exist_ok=True)
    with open(os.path.join(sources, "brenu-tasks.source"), "w") as out:
        out.write(SOURCE.format(port=port, path=path, user=user))
    registry = EDataServer.SourceRegistry.new_sync(None)
    source = registry.ref_source("brenu-tasks")
    source.store_password_sync(password, True, None)
    # Waits briefly for the backend to call itself connected; it goes online with the first request.
    client = ECal.Client.connect_sync(source, ECal.ClientSourceType.TASKS, 2, None)

    written = {}
    for uid, lines in TASKS.items():
        component = ICalGLib.Component.new_from_string(
            "BEGIN:VTODO\r\nUID:%s\r\nDTSTAMP:20261201T090000Z\r\n%sEND:VTODO\r\n" % (uid, lines))
        client.create_object_sync(component, ECal.OperationFlags.NONE, None)
        written[uid] = lines_of(component)

    # Ticked off in GNOME To Do: STATUS, COMPLETED and PERCENT-COMPLETE, as it sets them.
    _, done = client.get_object_sync("todo-plain", None, None)
    done.set_status(ICalGLib.PropertyStatus.COMPLETED)
    done.add_property(ICalGLib.Property.new_completed(ICalGLib.Time.new_from_string("20261202T100000Z")))
    done.add_property(ICalGLib.Property.new_percentcomplete(100))
    client.modify_object_sync(done, ECal.ObjModType.THIS, ECal.OperationFlags.NONE, None)
    written["todo-plain"] = lines_of(done)

    client.refresh_sync(None)
    shown = {}
    fetched = {}
    for uid in TASKS:
        _, component = client.get_object_sync(uid, None, None)
        shown[uid] = lines_of(component)
        # The backend marks what it read from the server with the server's ETag.
        fetched[uid] = "X-EVOLUTION-CALDAV-ETAG" in component.as_ical_string()
    json.dump({"written": written, "shown": shown, "fetched": fetched}, sys.stdout)


if __name__ == "__main__":
    main()
