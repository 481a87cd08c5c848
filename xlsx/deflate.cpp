#include "xlsx/deflate.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

#if FICHE_ISAL
#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <vector>
#endif

namespace xlsx {

namespace {

// Room added to the output of a deflate call at a time.
constexpr std::size_t deflate_room = 64 * 1024;

// The libraries count in 32 bits; our pieces stay far below that, but a caller's span may not.
unsigned int clamp32(std::size_t size) {
    return static_cast<unsigned int>(std::min<std::size_t>(size, std::numeric_limits<unsigned int>::max()));
}

}  // namespace

std::uint32_t crc32_join(std::uint32_t first, std::uint32_t second, std::uint64_t second_size) {
    // zlib joins a CRC with the CRC of `len` further bytes as (first moved on by len bytes)
    // xor second. Its length is a z_off_t, 32 bits on Windows, so a longer part moves the
    // first CRC on in pieces (joining with 0 only moves it on).
    constexpr std::uint64_t piece = std::uint64_t{1} << 30;
    uLong crc = first;
    for (; second_size > piece; second_size -= piece) crc = crc32_combine(crc, 0, static_cast<z_off_t>(piece));
    return static_cast<std::uint32_t>(crc32_combine(crc, second, static_cast<z_off_t>(second_size)));
}

#if FICHE_ISAL

std::string_view deflate_library() { return "isa-l"; }

std::uint32_t crc32_update(std::uint32_t crc, const void* bytes, std::size_t size) {
    const auto* at = static_cast<const unsigned char*>(bytes);
    while (size > 0) {
        const unsigned int piece = clamp32(size);
        crc = crc32_gzip_refl(crc, at, piece);
        at += piece;
        size -= piece;
    }
    return crc;
}

struct DeflaterState {
    isal_zstream stream;
    std::vector<std::uint8_t> level_buffer;
};

// Level 1: hardly slower than level 0 and a sixth smaller on our sheets.
Deflater::Deflater() : state_(std::make_unique<DeflaterState>()) {
    isal_deflate_init(&state_->stream);
    state_->level_buffer.resize(ISAL_DEF_LVL1_SMALL);
    state_->stream.level = 1;
    state_->stream.level_buf = state_->level_buffer.data();
    state_->stream.level_buf_size = static_cast<std::uint32_t>(state_->level_buffer.size());
}

bool Deflater::deflate(std::string_view bytes, End end, std::string& out) {
    isal_zstream& s = state_->stream;
    s.next_in = reinterpret_cast<std::uint8_t*>(const_cast<char*>(bytes.data()));
    s.avail_in = clamp32(bytes.size());
    s.end_of_stream = end == End::finish ? 1 : 0;
    s.flush = end == End::sync ? SYNC_FLUSH : NO_FLUSH;
    for (;;) {
        const std::size_t used = out.size();
        out.resize(used + std::max(deflate_room, bytes.size() / 2));
        s.next_out = reinterpret_cast<std::uint8_t*>(out.data() + used);
        s.avail_out = clamp32(out.size() - used);
        const int status = isal_deflate(&s);
        out.resize(out.size() - s.avail_out);
        if (status != COMP_OK) return false;
        if (s.avail_in > 0) continue;
        if (end == End::finish && s.internal_state.state != ZSTATE_END) continue;
        if (end == End::sync && s.internal_state.state != ZSTATE_NEW_HDR) continue;
        return true;
    }
}

#else

std::string_view deflate_library() { return "zlib"; }

std::uint32_t crc32_update(std::uint32_t crc, const void* bytes, std::size_t size) {
    return static_cast<std::uint32_t>(crc32_z(crc, static_cast<const Bytef*>(bytes), size));
}

struct DeflaterState {
    z_stream stream{};
    ~DeflaterState() { deflateEnd(&stream); }
};

Deflater::Deflater() : state_(std::make_unique<DeflaterState>()) {
    deflateInit2(&state_->stream, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
}

bool Deflater::deflate(std::string_view bytes, End end, std::string& out) {
    z_stream& s = state_->stream;
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    s.avail_in = clamp32(bytes.size());
    const int flush = end == End::finish ? Z_FINISH : end == End::sync ? Z_SYNC_FLUSH : Z_NO_FLUSH;
    for (;;) {
        const std::size_t used = out.size();
        out.resize(used + std::max(deflate_room, bytes.size() / 2));
        s.next_out = reinterpret_cast<Bytef*>(out.data() + used);
        s.avail_out = clamp32(out.size() - used);
        const int status = ::deflate(&s, flush);
        out.resize(out.size() - s.avail_out);
        if (status == Z_STREAM_END) return true;
        if (status != Z_OK && status != Z_BUF_ERROR) return false;
        if (s.avail_in == 0 && s.avail_out > 0 && end != End::finish) return true;
    }
}

#endif

Deflater::Deflater(Deflater&&) noexcept = default;
Deflater& Deflater::operator=(Deflater&&) noexcept = default;
Deflater::~Deflater() = default;

}  // namespace xlsx
