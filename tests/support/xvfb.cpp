/*
 * Starts an Xvfb server that picks its own display and writes the number to a pipe, then stops and
 * reaps the server when the object is destroyed. ok() stays false if the pipe, the spawn or the
 * read fails.
 */
#include "xvfb.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testenv {

Xvfb::Xvfb()
{
    int fds[2];
    if (pipe(fds) != 0) return;
    // Only the write end is inherited by the server, which is the descriptor that -displayfd
    // names.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                          "-noreset", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The server's stderr goes to /dev/null.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, read returns 0 if the server exits without writing.
    close(fds[1]);
    if (rc != 0) {
        pid_ = -1;
        close(fds[0]);
        return;
    }
    // The server writes its display number once it accepts connections.
    char buf[32] = {};
    size_t got = 0;
    while (got < sizeof buf - 1) {
        const ssize_t n = read(fds[0], buf + got, sizeof buf - 1 - got);
        if (n <= 0) break;
        got += size_t(n);
        if (std::memchr(buf, '\n', got)) break;
    }
    close(fds[0]);
    const int number = std::atoi(buf);
    // Only a reply that starts with a digit sets display_. Example: "1\n" gives ":1".
    if (got > 0 && buf[0] >= '0' && buf[0] <= '9') display_ = QStringLiteral(":%1").arg(number);
}

Xvfb::~Xvfb()
{
    // pid_ stays -1 when the pipe or the spawn failed, so there is nothing to stop.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

}  // namespace testenv
