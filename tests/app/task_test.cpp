// A task's work runs once, on a thread of its own or, without one, on the caller's thread
// at join(); a thread the system refuses leaves the work to join(), as if none was asked.
#include "app/task.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <stop_token>
#include <thread>

#include "tests/support/no_new_threads.h"

namespace {

struct Seen {
    int runs = 0;
    std::thread::id on;
};

TEST(Task, RunsItsWorkOnceOnTheThreadItWasGiven) {
    const struct {
        const char* name;
        bool own_thread;
        bool refused;  // the system starts no thread
        bool on_caller;
    } cases[] = {
        {"a thread of its own", true, false, false},
        {"no thread asked", false, false, true},
        {"a thread the system refuses", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.refused && !fixture::NoNewThreads::available()) continue;
        Seen seen;
        std::optional<fixture::NoNewThreads> refusing;
        if (c.refused) refusing.emplace();
        app::Task task({}, [&seen](std::stop_token) { ++seen.runs, seen.on = std::this_thread::get_id(); },
                       c.own_thread);
        refusing.reset();
        EXPECT_EQ(task.on_own_thread(), !c.on_caller);
        if (c.on_caller) {
            EXPECT_EQ(seen.runs, 0) << "work without a thread waits for join()";
        }
        task.join();
        task.join();
        EXPECT_EQ(seen.runs, 1);
        EXPECT_EQ(seen.on == std::this_thread::get_id(), c.on_caller);
    }
}

TEST(Task, JoinThrowsWhatTheWorkThrewAndAStopReachesTheWork) {
    for (const bool own_thread : {true, false}) {
        SCOPED_TRACE(own_thread ? "on its own thread" : "on the caller's");
        app::Task failing({}, [](std::stop_token) { throw std::runtime_error("schijf vol"); }, own_thread);
        EXPECT_THROW(failing.join(), std::runtime_error);
    }
    // The stop source is shared: a stop asked of the caller's source reaches the work.
    std::stop_source stop;
    bool stopped = false;
    app::Task asked(stop, [&stopped](std::stop_token token) { stopped = token.stop_requested(); }, false);
    stop.request_stop();
    asked.join();
    EXPECT_TRUE(stopped);
}

}  // namespace
