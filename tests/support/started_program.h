// The command line program started as a process of its own, so that a test can end it
// outright at any moment, as a kill, the task manager's "End task" or a power cut ends it:
// SIGKILL on POSIX, TerminateProcess on Windows. Its output goes nowhere.
#pragma once

#include <filesystem>

namespace fixture {

// fiche28110-convert in the build tree.
std::filesystem::path convert_program();

class StartedProgram {
public:
    // Starts `program` with the one argument `input`; started() is false when it could not be.
    StartedProgram(const std::filesystem::path& program, const std::filesystem::path& input);
    ~StartedProgram();  // kills and waits, if still running
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    bool started() const;
    // Ends it without warning: no handler, no exit code of its own.
    void kill();
    // Waits for the end: its exit status, or -1 when it did not exit by itself.
    int wait();
    // Whether it has ended, without waiting.
    bool ended();

private:
#ifdef _WIN32
    void* process_ = nullptr;
#else
    int pid_ = -1;
#endif
    bool reaped_ = false;
    int status_ = -1;
};

}  // namespace fixture
