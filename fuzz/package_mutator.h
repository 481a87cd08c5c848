// A mutator for inputs that are zip packages. Changing random bytes of a zip mostly breaks
// a checksum, and the reader then stops before it parses anything; so most mutations
// unpack the package, change one entry's content or name (or drop or copy an entry) with
// libFuzzer's own mutator, and pack it again, stored, with fresh checksums. The rest
// change the raw bytes, so that the zip structure itself gets damaged too.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

std::size_t mutate_package(std::uint8_t* data, std::size_t size, std::size_t max_size, unsigned int seed);

}  // namespace fuzz
