#include "app/task.h"

#include <system_error>
#include <utility>

namespace app {

Task::Task(std::stop_source stop, Work work, bool own_thread) : stop_(std::move(stop)), work_(std::move(work)) {
    if (!own_thread) return;
    // A thread the system will not start (too many threads, no memory for its stack)
    // leaves the work to join(), on the caller's thread.
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
    }
}

Task::~Task() {
    if (!thread_.joinable()) return;
    stop_.request_stop();
    thread_.join();
}

void Task::run() noexcept {
    try {
        work_(stop_.get_token());
    } catch (...) {
        failure_ = std::current_exception();
    }
}

void Task::join() {
    if (done_) return;
    done_ = true;
    if (thread_.joinable())
        thread_.join();
    else
        run();
    if (failure_) std::rethrow_exception(failure_);
}

}  // namespace app
