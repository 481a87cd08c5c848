// Running a piece of a test in a forked child process, under limits that must not reach
// the test program itself: a cap on file size (a disk that fills up) or the rights of an
// ordinary user (so that a read-only folder stays read-only even when the tests run as
// root). POSIX only; on Windows only the cases that need no limits run, in the test's own
// process.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace fixture {

struct ChildLimits {
    // The largest file the child may write, in bytes; a write past it fails with EFBIG
    // (SIGXFSZ is ignored), as it would on a full disk.
    std::optional<std::uint64_t> file_size;
    // Under root, the child drops to the user and group "nobody" (65534) first.
    bool unprivileged = false;
};

struct ChildResult {
    int exit_status = -1;  // -1 when the child did not exit normally
    std::string output;    // what `body` returned
};

#ifndef _WIN32
// Forks, applies `limits` in the child, runs `body` there and ends the child with the
// status `body` gives. Its text travels back through a pipe.
ChildResult run_in_child(const ChildLimits& limits, const std::function<int(std::string& output)>& body);

// Whether the tests run as root, to whom file modes mean nothing.
bool running_as_root();
#endif

}  // namespace fixture
