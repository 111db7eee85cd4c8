#pragma once

#include <QUrl>
#include <memory>
#include <optional>

class ApiClient;
class LinkReceiver;
class TodoProvider;

// brenu:// links, as the desktop opens them: `brenu brenu://toggle?id=N`.

// The first brenu:// link among the arguments, if any.
std::optional<QUrl> linkArgument(int argc, char* argv[]);

// A start of the app for a link: hands the link to the running app, or handles it without a window
// when none runs, and exits. Makes its own application object. Returns the exit code.
int runLinkCommand(int argc, char* argv[]);

// The running app's end: links sent by a later start are handled with the app's own client and
// stores. Listens for as long as the result lives; null without a session bus.
std::unique_ptr<LinkReceiver> listenForLinks(ApiClient* api, TodoProvider* todos);
