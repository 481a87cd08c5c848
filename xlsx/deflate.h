// Raw deflate data (no zlib or gzip wrapper, as a zip entry holds it) for the print sheet,
// and the CRC-32 of a zip entry. Built on ISA-L where the build has it (FICHE_ISAL), else
// on zlib; zlib reads what either writes, and both give the same checksums.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace xlsx {

// "isa-l" or "zlib": the library the build deflates with.
std::string_view deflate_library();

// The CRC-32 of a zip entry, continued over `bytes` (start with 0).
std::uint32_t crc32_update(std::uint32_t crc, const void* bytes, std::size_t size);

// The CRC-32 of two pieces one after the other, from the CRC of each and the second's size.
std::uint32_t crc32_join(std::uint32_t first, std::uint32_t second, std::uint64_t second_size);

struct DeflaterState;

// Deflates at the library's fastest level.
class Deflater {
public:
    Deflater();
    Deflater(Deflater&&) noexcept;
    Deflater& operator=(Deflater&&) noexcept;
    ~Deflater();

    // What follows the bytes given: more bytes (none), an end that lets other deflate data
    // follow directly (sync: a byte boundary, no final block), or the end of the data.
    enum class End { none, sync, finish };

    // Deflates `bytes` and appends the output to `out`. False only when the library
    // fails (out of memory).
    [[nodiscard]] bool deflate(std::string_view bytes, End end, std::string& out);

private:
    std::unique_ptr<DeflaterState> state_;
};

}  // namespace xlsx
