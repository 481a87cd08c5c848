#include "tests/support/child_process.h"

#ifndef _WIN32

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fixture {
namespace {

constexpr uid_t nobody = 65534;

// The child ends with _exit: no test framework teardown, no exit handlers in it.
[[noreturn]] void child(int write_end, const ChildLimits& limits,
                        const std::function<int(std::string&)>& body) {
    if (limits.unprivileged && geteuid() == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) _exit(125);
    }
    if (limits.file_size) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit cap{*limits.file_size, *limits.file_size};
        if (setrlimit(RLIMIT_FSIZE, &cap) != 0) _exit(126);
    }
    std::string output;
    const int status = body(output);
    std::size_t written = 0;
    while (written < output.size()) {
        const ssize_t n = write(write_end, output.data() + written, output.size() - written);
        if (n <= 0) _exit(127);
        written += static_cast<std::size_t>(n);
    }
    close(write_end);
    _exit(status);
}

}  // namespace

ChildResult run_in_child(const ChildLimits& limits, const std::function<int(std::string&)>& body) {
    int ends[2];
    if (pipe(ends) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        child(ends[1], limits, body);
    }
    close(ends[1]);
    ChildResult result;
    if (pid < 0) {
        close(ends[0]);
        return result;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(ends[0], buffer, sizeof buffer);
        if (n <= 0) break;
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    close(ends[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
    return result;
}

bool running_as_root() { return geteuid() == 0; }

}  // namespace fixture

#endif
