/*
 * Mutates a zip package held in the fuzzer's buffer: it unpacks the bytes, changes one entry and
 * packs the result back over them. Input that does not unpack, has no entries or leaves no room to
 * grow goes to libFuzzer's byte mutator instead. The choices come from the given seed.
 */
#include "fuzz/package_mutator.h"

#include <cstring>
#include <random>
#include <string>

#include "fuzz/zip_bytes.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

namespace fuzz {
namespace {

// Packages that unpack to more than this are mutated as raw bytes only.
constexpr std::size_t unpacked_cap = 4 << 20;

// Mutates `text` in place with room to grow by up to `room` bytes.
void mutate_text(std::string& text, std::size_t room) {
    const std::size_t size = text.size();
    text.resize(size + room);
    // The mutator returns the new length, which may be shorter or longer than the old one; the
    // second resize cuts off the unused room.
    text.resize(LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(text.data()), size, text.size()));
}

}  // namespace

std::size_t mutate_package(std::uint8_t* data, std::size_t size, std::size_t max_size, unsigned int seed) {
    std::minstd_rand random(seed);
    const auto raw = [&] { return LLVMFuzzerMutate(data, size, max_size); };
    if (random() % 8 == 0) return raw();
    std::optional<Entries> entries = unzip(std::string_view(reinterpret_cast<const char*>(data), size), unpacked_cap);
    if (!entries || entries->empty() || max_size <= size) return raw();

    auto& entry = (*entries)[random() % entries->size()];
    const std::size_t room = max_size - size;
    switch (random() % 16) {
        case 0: mutate_text(entry.first, std::min<std::size_t>(room, 16)); break;
        case 1: entries->erase(entries->begin() + static_cast<std::ptrdiff_t>(&entry - entries->data())); break;
        case 2: {
            // Copied first, because push_back may move the entries and leave the reference
            // dangling.
            Entries::value_type copy = entry;
            mutate_text(copy.first, std::min<std::size_t>(room, 16));
            entries->push_back(std::move(copy));
            break;
        }
        default: mutate_text(entry.second, room); break;
    }
    const std::string packed = stored_zip(*entries);
    // Stored entries can take more space than the compressed input did. The buffer is still
    // untouched here, so the raw mutation starts from the original bytes.
    if (packed.size() > max_size) return raw();
    std::memcpy(data, packed.data(), packed.size());
    return packed.size();
}

}  // namespace fuzz
