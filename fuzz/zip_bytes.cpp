/*
 * Builds zip packages in memory field by field and reads them back through libzip. Writing walks
 * the entries once and fills two strings side by side: the local headers with their contents, and
 * the central directory that points back at them by offset. The directory and the end record then
 * go after the contents. Reading lets libzip inflate each entry, counts the bytes as they come,
 * and gives the whole list or nothing.
 */
#include "fuzz/zip_bytes.h"

#include <zip.h>

#include <cstdint>
#include <memory>

namespace fuzz {
namespace {

// Zip fields are little-endian, so the low byte goes first: 0x0800 is written as 00 08.
void put16(std::string& out, unsigned value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// The zip checksum (CRC-32, reflected polynomial 0xEDB88320), bit by bit: seeds and
// mutated packages are small.
std::uint32_t crc32_of(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

constexpr unsigned utf8_names = 0x0800;  // general purpose flag: names are UTF-8
constexpr unsigned dos_date = 0x0021;    // 1 January 1980

struct ArchiveDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct FileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

std::string stored_zip(const Entries& entries) {
    std::string out, directory;
    for (const auto& [name, content] : entries) {
        const std::uint32_t crc = crc32_of(content);
        const auto size = static_cast<std::uint32_t>(content.size());
        // Taken before this entry's header is appended, so it is where that header starts: 0 for
        // the first entry, 30 bytes plus the first one's name and content for the second.
        const auto offset = static_cast<std::uint32_t>(out.size());

        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, utf8_names);
        put16(out, 0);  // stored
        put16(out, 0);
        put16(out, dos_date);
        put32(out, crc);
        put32(out, size);
        put32(out, size);
        put16(out, static_cast<unsigned>(name.size()));
        put16(out, 0);
        out += name;
        out += content;

        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, utf8_names);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, dos_date);
        put32(directory, crc);
        put32(directory, size);
        put32(directory, size);
        put16(directory, static_cast<unsigned>(name.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory += name;
    }
    const auto directory_offset = static_cast<std::uint32_t>(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<unsigned>(entries.size()));
    put16(out, static_cast<unsigned>(entries.size()));
    put32(out, static_cast<std::uint32_t>(directory.size()));
    put32(out, directory_offset);
    put16(out, 0);
    return out;
}

std::optional<Entries> unzip(std::string_view bytes, std::size_t cap) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer; it reads straight from `bytes`, which must
    // outlive the archive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) return std::nullopt;
    std::unique_ptr<zip_t, ArchiveDiscard> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    zip_error_fini(&error);
    if (!archive) {
        // A successful open hands the source to the archive; after a failed one it is still ours
        // to free.
        zip_source_free(source);
        return std::nullopt;
    }
    Entries entries;
    std::size_t total = 0;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* name = zip_get_name(archive.get(), index, 0);
        std::unique_ptr<zip_file_t, FileClose> file(zip_fopen_index(archive.get(), index, 0));
        if (!name || !file) return std::nullopt;
        std::string content;
        char buffer[16 * 1024];
        for (;;) {
            const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
            if (got < 0) return std::nullopt;
            if (got == 0) break;
            total += static_cast<std::size_t>(got);
            // Checked before the append, on inflated bytes and over the entries together, so the
            // sizes a package states don't matter; exactly `cap` bytes still pass.
            if (total > cap) return std::nullopt;
            content.append(buffer, static_cast<std::size_t>(got));
        }
        entries.emplace_back(name, std::move(content));
    }
    return entries;
}

}  // namespace fuzz
