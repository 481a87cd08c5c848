// A piece of the run's work on a thread of its own, created and joined, and nothing in
// between: the work gets all it reads when it is created and is waited for when its result
// is wanted. A thread is only ever a speed path: without one (switched off, or the system
// would not start one) join() does the work on the caller's thread, with the same result.
#pragma once

#include <exception>
#include <functional>
#include <stop_token>
#include <thread>

namespace app {

class Task {
public:
    using Work = std::function<void(std::stop_token)>;

    // Starts `work` on a thread of its own when `own_thread`, else it waits for join().
    // `stop` is the work's: it is asked to end early through it, by the caller or by the
    // task's end.
    Task(std::stop_source stop, Work work, bool own_thread);
    // Asks the work to stop and waits for its thread, if it has one; work not yet done
    // without a thread is dropped.
    ~Task();
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    // Waits for the work's thread, or does the work now. Rethrows what the work threw.
    void join();
    // True when the work has a thread of its own.
    bool on_own_thread() const { return thread_.joinable(); }

private:
    void run() noexcept;

    std::stop_source stop_;
    Work work_;
    bool done_ = false;
    std::exception_ptr failure_;  // written by the work, read after the join
    std::thread thread_;          // last: started when everything above is set
};

}  // namespace app
