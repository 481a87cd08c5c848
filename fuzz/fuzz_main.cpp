// The libFuzzer entry points of one target: FUZZ_TARGET names its function, and
// FUZZ_PACKAGE_INPUT marks a target whose input is a zip package.
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <sys/resource.h>

#include "fuzz/package_mutator.h"
#include "fuzz/targets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every file a target writes is capped, as on a nearly full disk: a hostile sheet with a
    // million empty rows would otherwise fill the scratch folder, which lies in memory,
    // with its error report. A write past the cap fails like any other failed write.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit cap{16 << 20, 16 << 20};
    setrlimit(RLIMIT_FSIZE, &cap);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FUZZ_TARGET(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}

#ifdef FUZZ_PACKAGE_INPUT
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t max_size,
                                               unsigned int seed) {
    return fuzz::mutate_package(data, size, max_size, seed);
}
#endif
