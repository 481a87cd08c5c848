#include "tests/support/started_program.h"

#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace fixture {

namespace fs = std::filesystem;

fs::path convert_program() {
#ifdef _WIN32
    return fs::absolute(fs::path(FICHE_BINARY_DIR) / "app" / "fiche28110-convert.exe");
#else
    return fs::path(FICHE_BINARY_DIR) / "app" / "fiche28110-convert";
#endif
}

#ifdef _WIN32

namespace {
// The exit code TerminateProcess gives, which the program itself never ends with.
constexpr UINT killed_code = 0xDEAD;
}  // namespace

StartedProgram::StartedProgram(const fs::path& program, const fs::path& input) {
    std::wstring command = L"\"" + program.wstring() + L"\" \"" + input.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &info))
        return;
    CloseHandle(info.hThread);
    process_ = info.hProcess;
}

StartedProgram::~StartedProgram() {
    if (!process_) return;
    if (!reaped_) {
        kill();
        wait();
    }
    CloseHandle(process_);
}

bool StartedProgram::started() const { return process_ != nullptr; }

void StartedProgram::kill() {
    if (process_ && !reaped_) TerminateProcess(process_, killed_code);
}

int StartedProgram::wait() {
    if (!process_) return -1;
    if (!reaped_) {
        WaitForSingleObject(process_, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(process_, &code);
        status_ = code == killed_code ? -1 : static_cast<int>(code);
        reaped_ = true;
    }
    return status_;
}

bool StartedProgram::ended() {
    if (!process_) return true;
    if (reaped_) return true;
    if (WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) return false;
    wait();
    return true;
}

#else

StartedProgram::StartedProgram(const fs::path& program, const fs::path& input) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string program_text = program.native();
    std::string input_text = input.native();
    char* argv[] = {program_text.data(), input_text.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, program_text.c_str(), &actions, nullptr, argv, environ) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
}

StartedProgram::~StartedProgram() {
    if (pid_ > 0 && !reaped_) {
        kill();
        wait();
    }
}

bool StartedProgram::started() const { return pid_ > 0; }

void StartedProgram::kill() {
    if (pid_ > 0 && !reaped_) ::kill(pid_, SIGKILL);
}

namespace {
int exit_status(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
}  // namespace

int StartedProgram::wait() {
    if (pid_ <= 0) return -1;
    if (!reaped_) {
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0) {
            if (errno != EINTR) return -1;
        }
        status_ = exit_status(status);
        reaped_ = true;
    }
    return status_;
}

bool StartedProgram::ended() {
    if (pid_ <= 0 || reaped_) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    status_ = exit_status(status);
    reaped_ = true;
    return true;
}

#endif

}  // namespace fixture
