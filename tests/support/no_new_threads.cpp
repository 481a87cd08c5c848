#include "tests/support/no_new_threads.h"

#include <cstddef>  // and with it the C library's own macros, __GLIBC__ among them
#include <cstdlib>

#if defined(__GLIBC__)
#include <pthread.h>
#endif

namespace fixture {

#if defined(__GLIBC__)

namespace {

// 64 TiB of stack: no start can map it.
constexpr std::size_t refused_stack = std::size_t{1} << 46;

// The default the process had, put back when the object goes.
pthread_attr_t saved;

}  // namespace

NoNewThreads::NoNewThreads() {
    pthread_attr_t refusing;
    if (pthread_getattr_default_np(&saved) != 0 || pthread_attr_init(&refusing) != 0 ||
        pthread_attr_setstacksize(&refusing, refused_stack) != 0 || pthread_setattr_default_np(&refusing) != 0)
        std::abort();  // the tests that rely on it would hold nothing
    pthread_attr_destroy(&refusing);
}

NoNewThreads::~NoNewThreads() {
    if (pthread_setattr_default_np(&saved) != 0) std::abort();
    pthread_attr_destroy(&saved);
}

bool NoNewThreads::available() { return true; }

#else

NoNewThreads::NoNewThreads() = default;
NoNewThreads::~NoNewThreads() = default;
bool NoNewThreads::available() { return false; }

#endif

}  // namespace fixture
