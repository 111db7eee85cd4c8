// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Starts the server as a child process and learns its port from the first line it prints. The
// constructor sends the child's standard output into a pipe and blocks until that line is
// complete, so a constructed object already has a usable port number. The destructor asks the
// child to stop and waits until it has. The child gets this process's environment through environ.
extern char** environ;

// One brenu-server process of this build on a free loopback port (`--port 0`), stopped with the
// object. `args` are the options after the program name.
class ServerProcess {
public:
    explicit ServerProcess(std::vector<std::string> args) {
        int out[2];
        if (pipe(out) != 0)
            throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        args.insert(args.begin(), BRENU_SERVER_PATH);
        args.insert(args.end(), {"--port", "0"});
        // These pointers refer to the strings inside args, so both inserts must come before this
        // loop: a later one could move the strings.
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, BRENU_SERVER_PATH, &actions, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("brenu-server did not start");
        posix_spawn_file_actions_destroy(&actions);
        // While this process kept its own write end open, a child that exited without printing a
        // line would never give end of file, and the read loop below would hang.
        close(out[1]);
        // "brenu-server listening on 127.0.0.1:PORT"
        std::string line;
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        close(out[0]);
        m_port = std::atoi(line.substr(line.rfind(':') + 1).c_str());
        if (m_port <= 0)
            throw std::runtime_error("brenu-server printed no port: " + line);
    }
    ~ServerProcess() {
        kill(m_pid, SIGTERM);
        // Waiting reaps the child, so no zombie process stays behind.
        waitpid(m_pid, nullptr, 0);
    }
    // A copy would signal and wait for the same process a second time.
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return m_port; }
    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = 0;
    int m_port = 0;
};
