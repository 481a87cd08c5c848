#include "xlsx/package.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "files/files.h"
#include "xlsx/limits.h"

namespace xlsx {

namespace {

// The first bytes of an OLE2 compound file: an old binary .xls, or an encrypted xlsx,
// which Excel wraps in the same container.
constexpr std::array<unsigned char, 4> ole_signature = {0xD0, 0xCF, 0x11, 0xE0};

enum class Signature { unreadable, ole, other };

Signature file_signature(const std::filesystem::path& path) {
    const files::File in = files::open(path, "rb");
    if (!in) return Signature::unreadable;
    std::array<char, 4> head{};
    if (std::fread(head.data(), 1, head.size(), in.get()) == head.size() &&
        std::equal(head.begin(), head.end(), ole_signature.begin(),
                   [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; }))
        return Signature::ole;
    return Signature::other;
}

bool too_inflated(std::uint64_t inflated, std::uint64_t stored) {
    return inflated > limits::ratio_floor_bytes && inflated / limits::max_inflate_ratio > stored;
}

Error part_error(ErrorKind kind, const std::string& name) { return Error{.kind = kind, .part = name}; }

Error read_error(const std::string& name, int code) {
    if (code == ZIP_ER_CRC) return damaged_part(name, Damage::crc_mismatch);
    if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD) return part_error(ErrorKind::part_protected, name);
    if (code == ZIP_ER_COMPNOTSUPP || code == ZIP_ER_ENCRNOTSUPP) return damaged_part(name, Damage::unknown_method);
    return damaged_part(name, Damage::unreadable);
}

Error too_large(const std::string& name, std::uint64_t cap) {
    return Error{.kind = ErrorKind::part_too_large, .part = name, .count = cap};
}

}  // namespace

void ZipDiscard::operator()(zip* archive) const { zip_discard(archive); }

std::optional<Package> Package::open(const std::filesystem::path& path, Error& error) {
    switch (file_signature(path)) {
        case Signature::unreadable: error = Error{.kind = ErrorKind::cannot_open, .file = path}; return std::nullopt;
        case Signature::ole: error = Error{.kind = ErrorKind::old_or_protected, .file = path}; return std::nullopt;
        case Signature::other: break;
    }
    int code = 0;
    zip* archive = zip_open(files::library_path(path).c_str(), ZIP_RDONLY, &code);
    if (!archive) {
        const bool unreadable = code == ZIP_ER_OPEN || code == ZIP_ER_READ || code == ZIP_ER_MEMORY;
        error = Error{.kind = unreadable ? ErrorKind::cannot_open : ErrorKind::not_a_zip, .file = path};
        return std::nullopt;
    }
    return Package(archive);
}

std::optional<std::string> Package::find(std::string_view name) const {
    const std::string wanted(name);
    zip_int64_t index = zip_name_locate(handle(), wanted.c_str(), ZIP_FL_ENC_GUESS);
    if (index < 0) index = zip_name_locate(handle(), wanted.c_str(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
    if (index < 0) return std::nullopt;
    const char* stored = zip_get_name(handle(), static_cast<zip_uint64_t>(index), ZIP_FL_ENC_GUESS);
    if (!stored) return std::nullopt;
    return std::string(stored);
}

void EntryReader::Closer::operator()(zip_file* file) const { zip_fclose(file); }

std::optional<EntryReader> EntryReader::open(const Package& package, const std::string& name,
                                             PartLimits limits, Error& error) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(package.handle(), name.c_str(), 0, &stat) != 0) {
        error = missing_part(name);
        return std::nullopt;
    }
    // Refuse before inflating a byte when the stated sizes already give it away.
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > limits.max_bytes) {
        error = too_large(name, limits.max_bytes);
        return std::nullopt;
    }
    const std::uint64_t stored = (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : 0;
    if (limits.check_ratio && (stat.valid & ZIP_STAT_SIZE) && too_inflated(stat.size, stored)) {
        error = part_error(ErrorKind::part_inflates_suspiciously, name);
        return std::nullopt;
    }
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
        error = part_error(ErrorKind::part_protected, name);
        return std::nullopt;
    }
    zip_file* file = zip_fopen_index(package.handle(), stat.index, 0);
    if (!file) {
        error = read_error(name, zip_error_code_zip(zip_get_error(package.handle())));
        return std::nullopt;
    }
    const auto stated = (stat.valid & ZIP_STAT_SIZE) ? std::optional<std::uint64_t>(stat.size) : std::nullopt;
    return EntryReader(file, name, limits, stored, stated);
}

std::optional<std::size_t> EntryReader::read(char* buffer, std::size_t size, Error& error) {
    // The stated size may lie: count what really comes out and stop past the caps.
    const zip_int64_t count = zip_fread(file_.get(), buffer, size);
    if (count < 0) {
        error = read_error(name_, zip_error_code_zip(zip_file_get_error(file_.get())));
        return std::nullopt;
    }
    // libzip checks the CRC at the end, not the size: an entry whose data is whole but
    // whose stated size is not is as damaged as one whose CRC fails.
    if (count == 0 && stated_bytes_ && read_bytes_ != *stated_bytes_) {
        error = read_error(name_, ZIP_ER_INCONS);
        return std::nullopt;
    }
    read_bytes_ += static_cast<std::uint64_t>(count);
    if (read_bytes_ > limits_.max_bytes) {
        error = too_large(name_, limits_.max_bytes);
        return std::nullopt;
    }
    if (limits_.check_ratio && too_inflated(read_bytes_, stored_bytes_)) {
        error = part_error(ErrorKind::part_inflates_suspiciously, name_);
        return std::nullopt;
    }
    return static_cast<std::size_t>(count);
}

bool EntryReader::finish(Error& error) {
    const int code = zip_fclose(file_.release());
    if (code != 0) {
        error = read_error(name_, code);
        return false;
    }
    return true;
}

bool read_entry(const Package& package, const std::string& name, PartLimits limits, std::string& out,
                Error& error) {
    std::optional<EntryReader> reader = EntryReader::open(package, name, limits, error);
    if (!reader) return false;
    out.clear();
    char buffer[limits::read_chunk_bytes];
    for (;;) {
        const std::optional<std::size_t> count = reader->read(buffer, sizeof buffer, error);
        if (!count) return false;
        if (*count == 0) break;
        out.append(buffer, *count);
    }
    return reader->finish(error);
}

}  // namespace xlsx
