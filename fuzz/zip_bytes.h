// Zip packages as bytes in memory, for the seeds and the structure-aware mutator: a writer
// of stored (uncompressed) entries, whose XML a fuzzer can change byte by byte, and a
// capped reader.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fuzz {

using Entries = std::vector<std::pair<std::string, std::string>>;  // name, content

// A zip holding `entries` in order, stored, with correct sizes and checksums.
std::string stored_zip(const Entries& entries);

// The entries of a zip, inflated; nothing when the bytes are no zip, an entry cannot be
// read, or the entries come to more than `cap` bytes.
std::optional<Entries> unzip(std::string_view bytes, std::size_t cap);

}  // namespace fuzz
