// The build's deflate (ISA-L or zlib) against zlib itself: zlib reads what it writes, the
// CRC is the zip entry's, and a part deflated in two pieces is one stream, as the print
// sheet is written.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>

#include "xlsx/deflate.h"

namespace {

// Rows of a sheet with some noise, so that the data is neither all repeats nor random.
std::string sample(std::size_t rows, unsigned seed) {
    std::mt19937 random(seed);
    std::string text;
    for (std::size_t r = 0; r < rows; ++r)
        text += "<row r=\"" + std::to_string(r + 2) + "\"><c r=\"A" + std::to_string(r + 2) + "\"><v>" +
                std::to_string(random()) + "</v></c><c t=\"inlineStr\"><is><t>Naam " + std::to_string(random() % 97) +
                "</t></is></c></row>";
    return text;
}

// Raw deflate data inflated by zlib; nothing when zlib finds it damaged or unfinished.
std::optional<std::string> zlib_inflate(const std::string& data) {
    z_stream z{};
    inflateInit2(&z, -MAX_WBITS);
    std::string out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    int status = Z_OK;
    while (status == Z_OK) {
        char buffer[4096];
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        status = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - z.avail_out);
    }
    inflateEnd(&z);
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

std::uint32_t zlib_crc(const std::string& text) {
    return static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

TEST(Deflate, WhatOurDeflaterWritesZlibReads) {
    SCOPED_TRACE(std::string(xlsx::deflate_library()));
    const std::string text = sample(20000, 1);
    // Given in pieces, as rows come.
    xlsx::Deflater deflater;
    std::string data;
    for (std::size_t at = 0; at < text.size(); at += 70000)
        ASSERT_TRUE(deflater.deflate(std::string_view(text).substr(at, 70000), xlsx::Deflater::End::none, data));
    ASSERT_TRUE(deflater.deflate({}, xlsx::Deflater::End::finish, data));
    EXPECT_LT(data.size(), text.size() / 2);
    EXPECT_EQ(zlib_inflate(data), text);
}

TEST(Deflate, TwoPiecesMakeOneStreamAndTheirCrcsJoin) {
    const std::string head = "<?xml version=\"1.0\"?><worksheet><dimension ref=\"A1:AH9\"/><sheetData>";
    const std::string rows = sample(5000, 2) + "</sheetData></worksheet>";
    std::string data;
    ASSERT_TRUE(xlsx::Deflater().deflate(head, xlsx::Deflater::End::sync, data));
    ASSERT_TRUE(xlsx::Deflater().deflate(rows, xlsx::Deflater::End::finish, data));
    EXPECT_EQ(zlib_inflate(data), head + rows);

    const std::uint32_t head_crc = xlsx::crc32_update(0, head.data(), head.size());
    EXPECT_EQ(head_crc, zlib_crc(head));
    std::uint32_t rows_crc = 0;
    for (std::size_t at = 0; at < rows.size(); at += 777)
        rows_crc = xlsx::crc32_update(rows_crc, rows.data() + at, std::min<std::size_t>(777, rows.size() - at));
    EXPECT_EQ(rows_crc, zlib_crc(rows));
    EXPECT_EQ(xlsx::crc32_join(head_crc, rows_crc, rows.size()), zlib_crc(head + rows));
}

}  // namespace

namespace {

// A part past 1 GiB joins its CRC in pieces (zlib's length is 32 bits on Windows): the
// joined CRC of a head and 1 GiB + 3 zero bytes equals zlib's CRC taken straight through.
TEST(Crc, JoinsAPartLongerThanOnePiece) {
    const std::string head = sample(10, 7);
    const std::string zeros(1 << 20, '\0');
    constexpr std::uint64_t length = (std::uint64_t{1} << 30) + 3;
    const auto head_crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(head.data()),
                                                             static_cast<uInt>(head.size())));
    uLong straight = head_crc;
    uLong zeros_crc = 0;
    for (std::uint64_t done = 0; done < length;) {
        const auto piece = static_cast<uInt>(std::min<std::uint64_t>(zeros.size(), length - done));
        straight = crc32(straight, reinterpret_cast<const Bytef*>(zeros.data()), piece);
        zeros_crc = crc32(zeros_crc, reinterpret_cast<const Bytef*>(zeros.data()), piece);
        done += piece;
    }
    EXPECT_EQ(xlsx::crc32_join(head_crc, static_cast<std::uint32_t>(zeros_crc), length),
              static_cast<std::uint32_t>(straight));
}

}  // namespace
