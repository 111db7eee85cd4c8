#!/usr/bin/python3
"""Real CalDAV clients against brenu-server, and the same runs against Radicale.

Drives the python3-caldav library (discover, list, create, update, complete, delete, sync) and
vdirsyncer with todoman (a group synced to a folder and back, tasks changed on both sides) as a
user would. Each scenario runs against a fresh brenu-server and a fresh Radicale: a step that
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

        # Changed there: the task also renamed here gets another name on the server.
        for todo in calendar.todos():
            if str(todo.icalendar_component["summary"]) == "Clean windows":
                todo.icalendar_component["summary"] = "Clean the windows (there)"
                todo.save()
        run(["vdirsyncer", "sync"], env=env)

        seen["open on the server"] = summaries(calendar)
        seen["all on the server"] = summaries(calendar, include_completed=True)
        seen["in the folder"] = sorted(item_files(os.path.join(folder, "tasks")))
    return seen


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

    def test_vdirsyncer_and_todoman(self):
        results = self.both(vdirsyncer_run)
        brenu = results["brenu"]
        self.assertEqual(brenu["synced down"], ["Clean windows", "Fix the tap", "Water plants"])
        self.assertEqual(brenu["open on the server"], ["Clean the windows (here)", "Fix the kitchen tap"])
        self.assertEqual(brenu["all on the server"],
                         ["Clean the windows (here)", "Fix the kitchen tap", "Water plants"])
        self.assertEqual(brenu["in the folder"], brenu["all on the server"])
        self.assertEqual(brenu, results["radicale"])


if __name__ == "__main__":
    SERVER = sys.argv.pop(1)
    unittest.main(verbosity=2)
