// A process in which no new thread can be started, for as long as the object lives: every
// thread asks the system for a stack far larger than any machine has, and the start fails
// as it does when the system is out of threads or memory. Only where the C library lets
// the default be set (glibc); elsewhere `available()` is false and nothing changes.
#pragma once

namespace fixture {

class NoNewThreads {
public:
    NoNewThreads();
    ~NoNewThreads();
    NoNewThreads(const NoNewThreads&) = delete;
    NoNewThreads& operator=(const NoNewThreads&) = delete;

    // True when thread starts are refused while the object lives.
    static bool available();
};

}  // namespace fixture
