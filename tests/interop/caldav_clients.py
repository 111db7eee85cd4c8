#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 brenu developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Real CalDAV clients against brenu-server, and the same runs against Radicale.

Drives the python3-caldav library (discover, list, create, update, complete, delete, sync),
vdirsyncer with todoman (a group synced to a folder and back, tasks changed on both sides),
calcurse with calcurse-caldav (its tasks up to the server and down into a fresh calcurse) and
evolution-data-server as GNOME To Do uses it (eds_tasks.py, in a session of its own) as a user
would, and checks, on both servers, that what a client writes comes back to it as written. Each scenario runs against a fresh brenu-server and a fresh Radicale: a step that
passes on Radicale but fails on brenu is our fault; the reverse is reported as a difference.

Usage: caldav_clients.py PATH-TO-brenu-server
"""

import json
import os
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request
import uuid

import caldav

SERVER = None


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for_port(port, process, timeout=20):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if process.poll() is not None:
            raise RuntimeError("server exited with %s" % process.returncode)
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=0.5):
                return
        except OSError:
            time.sleep(0.1)
    raise RuntimeError("server did not listen on %d" % port)


def vtodo(uid, summary, extra=""):
    return ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//brenu interop//EN\r\nBEGIN:VTODO\r\n"
            "UID:%s\r\nDTSTAMP:20261201T090000Z\r\nSUMMARY:%s\r\n%sEND:VTODO\r\nEND:VCALENDAR\r\n"
            % (uid, summary, extra))


class Brenu:
    """A brenu-server with one account, its app password and its own API for checks."""

    name = "brenu"

    def __init__(self):
        self.folder = tempfile.TemporaryDirectory()
        self.port = free_port()
        self.process = subprocess.Popen(
            [SERVER, "--data", self.folder.name, "--port", str(self.port)],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for_port(self.port, self.process)
        self.base = "http://127.0.0.1:%d" % self.port
        self.api("POST", "/auth/register/", {"email": "ann@example.com", "username": "ann",
                                             "name": "Ann", "password": "password1"}, token=False)
        self.token = self.api("POST", "/auth/token/", {"email": "ann", "password": "password1"},
                              token=False)["access"]
        self.user = "ann"
        self.password = self.api("POST", "/app-passwords/", {"name": "interop"})["password"]
        self.url = self.base + "/"

    def api(self, method, path, body=None, token=True):
        request = urllib.request.Request(self.base + "/api" + path, method=method)
        request.add_header("Content-Type", "application/json")
        if token:
            request.add_header("Authorization", "Bearer " + self.token)
        data = json.dumps(body).encode() if body is not None else None
        with urllib.request.urlopen(request, data, timeout=30) as answer:
            text = answer.read()
            return json.loads(text) if text else None

    def make_list(self, principal, name):
        group = self.api("POST", "/categories/", {"name": name})
        return next(c for c in principal.calendars() if c.get_display_name() == name), group["id"]

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=20)
        self.folder.cleanup()


class Radicale:
    """The reference: Radicale from Debian, with no authentication."""

    name = "radicale"

    def __init__(self):
        self.folder = tempfile.TemporaryDirectory()
        self.port = free_port()
        self.process = subprocess.Popen(
            [sys.executable, "-m", "radicale", "--storage-filesystem-folder", self.folder.name,
             "--server-hosts", "127.0.0.1:%d" % self.port, "--auth-type", "none"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for_port(self.port, self.process)
        self.user = "ann"
        self.password = "any"
        self.url = "http://127.0.0.1:%d/" % self.port

    def make_list(self, principal, name):
        return principal.make_calendar(name=name, supported_calendar_component_set=["VTODO"]), None

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=20)
        self.folder.cleanup()


def summaries(calendar, include_completed=False):
    found = []
    for todo in calendar.todos(include_completed=include_completed):
        found.append(str(todo.icalendar_component.get("summary")))
    return sorted(found)


def python_caldav_run(server):
    """The library's everyday use; returns what it saw, step by step, for comparison."""
    seen = {}
    client = caldav.DAVClient(url=server.url, username=server.user, password=server.password)
    principal = client.principal()
    calendar, group_id = server.make_list(principal, "Errands")
    seen["lists"] = "Errands" in [c.get_display_name() for c in principal.calendars()]

    calendar.save_todo(vtodo("milk-" + uuid.uuid4().hex, "Buy milk"))
    calendar.save_todo(vtodo("post-" + uuid.uuid4().hex, "Post letter",
                             "DUE;VALUE=DATE:20991224\r\nPRIORITY:1\r\n"))
    seen["created"] = summaries(calendar)

    milk = next(t for t in calendar.todos() if str(t.icalendar_component["summary"]) == "Buy milk")
    milk.icalendar_component["summary"] = "Buy oat milk"
    milk.save()
    seen["updated"] = summaries(calendar)

    tracker = calendar.objects_by_sync_token(load_objects=True)
    milk = next(t for t in calendar.todos() if str(t.icalendar_component["summary"]) == "Buy oat milk")
    milk.complete()
    seen["open after completing"] = summaries(calendar)
    seen["all after completing"] = summaries(calendar, include_completed=True)
    updated, deleted = tracker.sync()
    seen["sync after completing"] = sorted(str(o.icalendar_component["summary"]) for o in updated)

    post = next(t for t in calendar.todos() if str(t.icalendar_component["summary"]) == "Post letter")
    seen["due kept"] = str(post.icalendar_component.get("due").to_ical(), "ascii")
    post.delete()
    updated, deleted = tracker.sync()
    seen["sync after deleting"] = len(list(deleted))
    seen["left"] = summaries(calendar, include_completed=True)
    return seen, group_id


def write_vdirsyncer_config(folder, server, status):
    config = os.path.join(folder, "vdirsyncer.conf")
    with open(config, "w") as out:
        out.write("""[general]
status_path = "{status}"

[pair tasks]
a = "local"
b = "remote"
collections = ["from b"]
conflict_resolution = "a wins"

[storage local]
type = "filesystem"
path = "{folder}/tasks/"
fileext = ".ics"

[storage remote]
type = "caldav"
url = "{url}"
username = "{user}"
password = "{password}"
item_types = ["VTODO"]
""".format(status=status, folder=folder, url=server.url, user=server.user, password=server.password))
    return config


def run(command, **kwargs):
    result = subprocess.run(command, capture_output=True, text=True, timeout=120, input="y\n" * 10, **kwargs)
    if result.returncode != 0:
        raise AssertionError("%s failed:\n%s%s" % (" ".join(command), result.stdout, result.stderr))
    return result.stdout


def edit_summary(path, old, new):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text.replace("SUMMARY:" + old, "SUMMARY:" + new))


def item_files(folder):
    found = {}
    for root, _, files in os.walk(folder):
        for name in files:
            if name.endswith(".ics"):
                with open(os.path.join(root, name), encoding="utf-8") as f:
                    text = f.read()
                summary = [l[8:] for l in text.splitlines() if l.startswith("SUMMARY:")][0]
                found[summary] = (os.path.join(root, name), text)
    return found


def vdirsyncer_run(server):
    """A list synced to a folder, changed on both sides (one task on both), synced back."""
    seen = {}
    client = caldav.DAVClient(url=server.url, username=server.user, password=server.password)
    principal = client.principal()
    calendar, _ = server.make_list(principal, "Home")
    for summary in ("Water plants", "Fix the tap", "Clean windows"):
        calendar.save_todo(vtodo(uuid.uuid4().hex, summary))
    with tempfile.TemporaryDirectory() as folder:
        config = write_vdirsyncer_config(folder, server, os.path.join(folder, "status"))
        env = dict(os.environ, VDIRSYNCER_CONFIG=config)
        os.makedirs(os.path.join(folder, "tasks"))
        run(["vdirsyncer", "discover", "tasks"], env=env)
        run(["vdirsyncer", "sync"], env=env)
        local = item_files(os.path.join(folder, "tasks"))
        seen["synced down"] = sorted(local)

        # Changed here: one task renamed in the folder, and todoman ticks another off.
        edit_summary(local["Fix the tap"][0], "Fix the tap", "Fix the kitchen tap")
        edit_summary(local["Clean windows"][0], "Clean windows", "Clean the windows (here)")
        list_folder = os.path.dirname(local["Water plants"][0])
        todo_config = os.path.join(folder, "todoman_config.py")
        with open(todo_config, "w") as out:
            out.write('path = "%s/*"\ndate_format = "%%Y-%%m-%%d"\ntime_format = "%%H:%%M"\n'
                      'default_list = "%s"\n' % (os.path.join(folder, "tasks"), os.path.basename(list_folder)))
        todo_env = dict(env, TODOMAN_CONFIG=todo_config, XDG_CACHE_HOME=os.path.join(folder, "cache"))
        listing = run(["todoman", "--porcelain", "list"], env=todo_env)
        water = next(t for t in json.loads(listing) if t["summary"] == "Water plants")
        run(["todoman", "done", str(water["id"])], env=todo_env)

        # Written here by another app: synced up, it must come back as written.
        own = vtodo("own-1", "Written in the folder",
                    "PRIORITY:4\r\nDUE:20990301T093000Z\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
                    "DESCRIPTION:Soon\r\nTRIGGER;RELATED=END:-PT15M\r\nEND:VALARM\r\n")
        with open(os.path.join(list_folder, "own-1.ics"), "w", encoding="utf-8", newline="") as out:
            out.write(own)

        # Changed there: the task also renamed here gets another name on the server.
        for todo in calendar.todos():
            if str(todo.icalendar_component["summary"]) == "Clean windows":
                todo.icalendar_component["summary"] = "Clean the windows (there)"
                todo.save()
        run(["vdirsyncer", "sync"], env=env)

        seen["open on the server"] = summaries(calendar)
        seen["all on the server"] = summaries(calendar, include_completed=True)
        seen["in the folder"] = sorted(item_files(os.path.join(folder, "tasks")))
        # Down into a folder of its own, the task written here is the text it was.
        fresh = os.path.join(folder, "fresh")
        os.makedirs(fresh)
        config = write_vdirsyncer_config(fresh, server, os.path.join(fresh, "status"))
        os.makedirs(os.path.join(fresh, "tasks"))
        fresh_env = dict(os.environ, VDIRSYNCER_CONFIG=config)
        run(["vdirsyncer", "discover", "tasks"], env=fresh_env)
        run(["vdirsyncer", "sync"], env=fresh_env)
        _, text = item_files(os.path.join(fresh, "tasks"))["Written in the folder"]
        seen["lost on the way"] = [line for line in content_lines(own) if line not in content_lines(text)]
    return seen


def raw(server, method, path, body=None, headers=None):
    """One request as a client sends it, signed in; the status, headers and body."""
    import base64
    import http.client
    connection = http.client.HTTPConnection("127.0.0.1", server.port, timeout=30)
    all_headers = {"Authorization": "Basic " + base64.b64encode(
        ("%s:%s" % (server.user, server.password)).encode()).decode()}
    all_headers.update(headers or {})
    connection.request(method, path, body=body, headers=all_headers)
    answer = connection.getresponse()
    return answer.status, dict(answer.getheaders()), answer.read().decode("utf-8", "replace")


def content_lines(text):
    """The unfolded content lines of an iCalendar text, without the ones a server stamps."""
    unfolded = text.replace("\r\n", "\n").replace("\n ", "").replace("\n\t", "")
    return [line for line in unfolded.split("\n")
            if line and not line.startswith(("DTSTAMP", "LAST-MODIFIED", "CREATED", "PRODID", "VERSION"))]


# What clients write, each kept as written (apart from the stamps): one task per row.
AS_WRITTEN = {
    "no priority": "DUE;VALUE=DATE:20990301",
    "priority 4": "PRIORITY:4",
    "priority 0": "PRIORITY:0",
    "relative alarm": ("DUE:20990301T093000Z\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Soon\r\n"
                       "TRIGGER;RELATED=END:-PT15M\r\nEND:VALARM"),
    "completed": "STATUS:COMPLETED\r\nCOMPLETED:20261202T100000Z",
    "due in UTC": "DUE:20990301T093000Z",
    "due floating": "DUE:20990301T093000",
    "due in a zone": "DUE;TZID=Europe/Berlin:20990301T093000",
    "a yearly rule": "DUE;VALUE=DATE:20990301\r\nRRULE:FREQ=YEARLY",
}


def as_written_run(server):
    """Each row PUT as a client writes it and read back: the lines that did not come back."""
    client = caldav.DAVClient(url=server.url, username=server.user, password=server.password)
    calendar, _ = server.make_list(client.principal(), "Kept")
    path = str(calendar.url.path)
    lost = {}
    for name, lines in AS_WRITTEN.items():
        uid = "kept-" + uuid.uuid4().hex
        sent = vtodo(uid, name, lines + "\r\n")
        status, _, _ = raw(server, "PUT", path + uid + ".ics", sent, {"Content-Type": "text/calendar"})
        _, _, back = raw(server, "GET", path + uid + ".ics")
        kept = content_lines(back)
        lost[name] = [line for line in content_lines(sent) if line not in kept] if status in (201, 204) else status
    return lost


def lists_run(server):
    """A task moved between lists, a list deleted, a method the server does not answer."""
    client = caldav.DAVClient(url=server.url, username=server.user, password=server.password)
    principal = client.principal()
    first, _ = server.make_list(principal, "First")
    second, _ = server.make_list(principal, "Second")
    first.save_todo(vtodo("move-1", "Moved"))
    seen = {}
    status, _, _ = raw(server, "MOVE", str(first.url.path) + "move-1.ics", None,
                       {"Destination": str(second.url) + "move-1.ics"})
    seen["move"] = status
    seen["in the second"] = summaries(second)
    seen["in the first"] = summaries(first)
    seen["mkcol"] = raw(server, "MKCOL", str(first.url.path))[0]
    first.delete()
    seen["lists left"] = sorted(c.get_display_name() for c in principal.calendars()
                                if c.get_display_name() in ("First", "Second"))
    return seen


def time_range_run(server):
    """A month's search: a task due in it, one undated, one whose later instances fall in it."""
    client = caldav.DAVClient(url=server.url, username=server.user, password=server.password)
    calendar, _ = server.make_list(client.principal(), "Range")
    calendar.save_todo(vtodo("in-1", "Due in March", "DUE;VALUE=DATE:20990310\r\n"))
    calendar.save_todo(vtodo("out-1", "Due in May", "DUE;VALUE=DATE:20990510\r\n"))
    calendar.save_todo(vtodo("undated-1", "Undated"))
    calendar.save_todo(vtodo("weekly-1", "Weekly", "DUE;VALUE=DATE:20990105\r\nRRULE:FREQ=WEEKLY\r\n"))
    import datetime
    found = calendar.search(todo=True, start=datetime.datetime(2099, 3, 1), end=datetime.datetime(2099, 4, 1),
                            include_completed=True)
    return sorted(str(t.icalendar_component.get("summary")) for t in found)


CALCURSE_TODO = "[4] Buy milk\n[7] Water plants\n[0] Read a book\n[-2] Done already\n"


def calcurse_run(server):
    """calcurse's tasks pushed to a list, then pulled into a fresh calcurse: its file as it was."""
    client = caldav.DAVClient(url=server.url, username=server.user, password=server.password)
    calendar, _ = server.make_list(client.principal(), "Calcurse")
    with tempfile.TemporaryDirectory() as folder:
        config = os.path.join(folder, "config")
        with open(config, "w") as out:
            out.write("[General]\nBinary = calcurse\nHostname = 127.0.0.1:%d\nPath = %s\nAuthMethod = basic\n"
                      "HTTPS = No\nDryRun = No\nSyncFilter = todo\n[Auth]\nUsername = %s\nPassword = %s\n"
                      % (server.port, calendar.url.path, server.user, server.password))
        results = {}
        for step, init in (("up", "keep-local"), ("down", "keep-remote")):
            data = os.path.join(folder, step)
            os.makedirs(data)
            with open(os.path.join(data, "todo"), "w") as out:
                out.write(CALCURSE_TODO if step == "up" else "")
            open(os.path.join(data, "apts"), "w").close()
            run(["/usr/bin/python3", "/usr/bin/calcurse-caldav", "--init", init, "--config", config,
                 "--datadir", data, "--syncdb", os.path.join(folder, step + ".db"),
                 "--lockfile", os.path.join(folder, step + ".lock"), "--hookdir", os.path.join(folder, "hooks")])
            with open(os.path.join(data, "todo")) as f:
                results[step] = sorted(f.read().splitlines())
        results["on the server"] = summaries(calendar, include_completed=True)
    return results


HERE = os.path.dirname(os.path.abspath(__file__))


def eds_run(server):
    """evolution-data-server, as GNOME To Do uses it, in a session and home of its own: each task
    as it wrote it, and as it shows it once the list came back from the server."""
    client = caldav.DAVClient(url=server.url, username=server.user, password=server.password)
    calendar, _ = server.make_list(client.principal(), "Evolution")
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"),
                   XDG_RUNTIME_DIR=os.path.join(home, "runtime"))
        for folder in ("config", "data", "cache", "runtime"):
            os.makedirs(os.path.join(home, folder), mode=0o700)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        output = run(["dbus-run-session", "--", os.path.join(HERE, "..", "..", "scripts", "with-keyring"),
                      "/usr/bin/python3", os.path.join(HERE, "eds_tasks.py"), str(server.port),
                      str(calendar.url.path), server.user, server.password], env=env)
    result = json.loads(output.strip().splitlines()[-1])
    result["on the server"] = summaries(calendar, include_completed=True)
    return result


class Interop(unittest.TestCase):
    maxDiff = None

    def both(self, scenario):
        results = {}
        for kind in (Radicale, Brenu):
            server = kind()
            try:
                results[kind.name] = scenario(server)
            finally:
                server.stop()
        return results

    def test_python_caldav(self):
        results = self.both(lambda server: python_caldav_run(server)[0])
        brenu = results["brenu"]
        self.assertTrue(brenu["lists"])
        self.assertEqual(brenu["created"], ["Buy milk", "Post letter"])
        self.assertEqual(brenu["updated"], ["Buy oat milk", "Post letter"])
        self.assertEqual(brenu["open after completing"], ["Post letter"])
        self.assertEqual(brenu["all after completing"], ["Buy oat milk", "Post letter"])
        self.assertEqual(brenu["sync after completing"], ["Buy oat milk"])
        self.assertEqual(brenu["due kept"], "20991224")
        self.assertEqual(brenu["sync after deleting"], 1)
        self.assertEqual(brenu["left"], ["Buy oat milk"])
        self.assertEqual(brenu, results["radicale"])

    def test_changes_reach_the_app(self):
        server = Brenu()
        try:
            _, group_id = python_caldav_run(server)
            tasks = server.api("GET", "/todos/?category=%d" % group_id)
            self.assertEqual([(t["title"], t["completed"]) for t in tasks], [("Buy oat milk", True)])
            # And the other way: ticked off in the app, seen by the library.
            server.api("PATCH", "/todos/%d/" % tasks[0]["id"], {"completed": False})
            client = caldav.DAVClient(url=server.url, username=server.user, password=server.password)
            calendar = next(c for c in client.principal().calendars() if c.get_display_name() == "Errands")
            self.assertEqual(summaries(calendar), ["Buy oat milk"])
        finally:
            server.stop()

    def test_what_clients_write_comes_back(self):
        results = self.both(as_written_run)
        self.assertEqual(results["brenu"], {name: [] for name in AS_WRITTEN})
        self.assertEqual(results["brenu"], results["radicale"])

    def test_lists_move_and_go(self):
        results = self.both(lists_run)
        brenu = results["brenu"]
        self.assertEqual(brenu["move"], 201)
        self.assertEqual(brenu["in the second"], ["Moved"])
        self.assertEqual(brenu["in the first"], [])
        self.assertEqual(brenu["mkcol"], 405)
        self.assertEqual(brenu["lists left"], ["Second"])
        # RFC 4918 (9.3.1) has MKCOL on a list that exists answer 405; Radicale says 403.
        del brenu["mkcol"], results["radicale"]["mkcol"]
        self.assertEqual(brenu, results["radicale"])

    def test_time_range(self):
        results = self.both(time_range_run)
        self.assertEqual(results["brenu"], ["Due in March", "Undated", "Weekly"])
        self.assertEqual(results["brenu"], results["radicale"])

    def test_calcurse(self):
        results = self.both(calcurse_run)
        brenu = results["brenu"]
        self.assertEqual(brenu["up"], sorted(CALCURSE_TODO.splitlines()))
        self.assertEqual(brenu["down"], brenu["up"])
        self.assertEqual(brenu, results["radicale"])

    def test_evolution_data_server(self):
        results = self.both(eds_run)
        for name, result in results.items():
            self.assertEqual(set(result["fetched"].values()), {True}, name)
            for uid, lines in result["written"].items():
                self.assertEqual(sorted(result["shown"][uid]), sorted(lines), "%s: %s" % (name, uid))
        self.assertEqual(results["brenu"]["on the server"], ["Buy bread", "Call the bank", "Renew passport"])
        self.assertEqual(results["brenu"], results["radicale"])

    def test_vdirsyncer_and_todoman(self):
        results = self.both(vdirsyncer_run)
        brenu = results["brenu"]
        self.assertEqual(brenu["synced down"], ["Clean windows", "Fix the tap", "Water plants"])
        self.assertEqual(brenu["open on the server"],
                         ["Clean the windows (here)", "Fix the kitchen tap", "Written in the folder"])
        self.assertEqual(brenu["all on the server"],
                         ["Clean the windows (here)", "Fix the kitchen tap", "Water plants", "Written in the folder"])
        self.assertEqual(brenu["in the folder"], brenu["all on the server"])
        self.assertEqual(brenu["lost on the way"], [])
        self.assertEqual(brenu, results["radicale"])


if __name__ == "__main__":
    SERVER = sys.argv.pop(1)
    unittest.main(verbosity=2)
