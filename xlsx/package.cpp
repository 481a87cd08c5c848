#include "xlsx/package.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "files/files.h"
#include "files/speed_paths.h"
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
    // A deflated entry is read as stored and inflated by us; any other method by libzip.
    const bool deflated = (stat.valid & ZIP_STAT_COMP_METHOD) && stat.comp_method == ZIP_CM_DEFLATE &&
                          !files::speed_path_off("inflate");
    zip_file* file = zip_fopen_index(package.handle(), stat.index, deflated ? ZIP_FL_COMPRESSED : 0);
    if (!file) {
        error = read_error(name, zip_error_code_zip(zip_get_error(package.handle())));
        return std::nullopt;
    }
    EntryReader reader(file, name, limits, stored);
    if (deflated) {
        reader.raw_ = std::make_unique<Raw>();
        reader.raw_->input.resize(limits::read_chunk_bytes);
        if (stat.valid & ZIP_STAT_CRC) reader.raw_->expected_crc = stat.crc;
        if (stat.valid & ZIP_STAT_SIZE) reader.raw_->expected_size = stat.size;
    }
    return reader;
}

std::optional<std::size_t> EntryReader::inflate(char* buffer, std::size_t size, Error& error) {
    Raw& raw = *raw_;
    char* out = buffer;
    std::size_t room = size;
    while (room > 0 && !raw.finished) {
        if (raw.begin == raw.end && !raw.input_done) {
            const zip_int64_t got = zip_fread(file_.get(), raw.input.data(), raw.input.size());
            if (got < 0) {
                error = read_error(name_, zip_error_code_zip(zip_file_get_error(file_.get())));
                return std::nullopt;
            }
            raw.begin = 0;
            raw.end = static_cast<std::size_t>(got);
            raw.input_done = got == 0;
        }
        const char* in = raw.input.data() + raw.begin;
        std::size_t in_size = raw.end - raw.begin;
        char* const piece = out;
        const Inflater::Step step = raw.inflater.inflate(in, in_size, out, room);
        const bool progress = out != piece || raw.begin != raw.end - in_size;
        raw.begin = raw.end - in_size;
        raw.crc = crc32_update(raw.crc, piece, static_cast<std::size_t>(out - piece));
        // Damaged deflate data, or stored data that ends before the deflate data does.
        if (step == Inflater::Step::damaged || (step == Inflater::Step::more && !progress)) {
            error = read_error(name_, ZIP_ER_INCONS);
            return std::nullopt;
        }
        if (step != Inflater::Step::end) continue;
        const std::uint64_t total = read_bytes_ + static_cast<std::uint64_t>(out - buffer);
        if (raw.expected_size && total != *raw.expected_size) {
            error = read_error(name_, ZIP_ER_INCONS);
            return std::nullopt;
        }
        if (raw.expected_crc && raw.crc != *raw.expected_crc) {
            error = read_error(name_, ZIP_ER_CRC);
            return std::nullopt;
        }
        raw.finished = true;
    }
    return static_cast<std::size_t>(out - buffer);
}

std::optional<std::size_t> EntryReader::read(char* buffer, std::size_t size, Error& error) {
    // The stated size may lie: count what really comes out and stop past the caps.
    zip_int64_t count = 0;
    if (raw_) {
        const std::optional<std::size_t> inflated = inflate(buffer, size, error);
        if (!inflated) return std::nullopt;
        count = static_cast<zip_int64_t>(*inflated);
    } else {
        count = zip_fread(file_.get(), buffer, size);
        if (count < 0) {
            error = read_error(name_, zip_error_code_zip(zip_file_get_error(file_.get())));
            return std::nullopt;
        }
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
