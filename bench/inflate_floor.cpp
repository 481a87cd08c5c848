// The floor under reading a workbook: the time to inflate the fiche sheet's part (the
// second worksheet) alone, with libzip reading into one reused buffer. With --expat the
// inflated bytes also go through expat with handlers that only count elements, which is
// the least any expat-based reader can cost.
//
// With --deflate, WORKBOOK is a print workbook of a run: its first worksheet's XML is
// inflated into memory once, then deflated twice into a buffer that is thrown away, by
// the build's own deflater (as the run deflates the print rows while it appends them) and
// by zlib at level 6 (what libzip would spend deflating the whole sheet at its default
// level when the package is saved).
//
//   inflate_floor WORKBOOK [--expat | --deflate]
//
// Prints "<seconds> <inflated bytes> <elements>" on one line (with --deflate "<own seconds>
// <zlib-6 seconds> <XML bytes> <own bytes> <zlib-6 bytes> <library>"). Only the inflating (and parsing) or the deflating is timed,
// not opening the package or finding the part.
#include <expat.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xlsx/deflate.h"
#include "xlsx/messages.h"
#include "xlsx/workbook.h"

namespace {

struct ZipClose {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct FileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

constexpr std::size_t chunk_bytes = 1 << 20;

void XMLCALL count_start(void* data, const XML_Char*, const XML_Char**) { ++*static_cast<std::uint64_t*>(data); }
void XMLCALL ignore_end(void*, const XML_Char*) {}

}  // namespace

using Clock = std::chrono::steady_clock;

// Seconds since `start`.
double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The whole inflated part, read by libzip.
bool read_part(zip_t* archive, const std::string& part, std::string& xml) {
    std::unique_ptr<zip_file_t, FileClose> file(zip_fopen(archive, part.c_str(), 0));
    if (!file) return false;
    std::vector<char> buffer(chunk_bytes);
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), buffer.data(), buffer.size());
        if (got < 0) return false;
        if (got == 0) return true;
        xml.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

// The build's deflater, fed in the run's pieces of 64 KB; returns the deflated size.
std::uint64_t own_deflate(std::string_view xml) {
    constexpr std::size_t piece = 64 * 1024;
    xlsx::Deflater deflater;
    std::string out;
    std::uint64_t total = 0;
    for (std::size_t at = 0; at < xml.size(); at += piece) {
        const bool last = at + piece >= xml.size();
        if (!deflater.deflate(xml.substr(at, piece), last ? xlsx::Deflater::End::finish : xlsx::Deflater::End::none,
                              out))
            return 0;
        total += out.size();
        out.clear();
    }
    return total;
}

// zlib at level 6, raw deflate as in a zip entry, into one reused buffer; returns the
// deflated size.
std::uint64_t zlib_deflate(std::string_view xml) {
    z_stream stream{};
    if (deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return 0;
    std::vector<unsigned char> out(chunk_bytes);
    std::uint64_t total = 0;
    constexpr std::size_t piece = chunk_bytes;
    int status = Z_OK;
    for (std::size_t at = 0; status != Z_STREAM_END;) {
        const std::size_t size = std::min(piece, xml.size() - at);
        const bool last = at + size == xml.size();
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(xml.data() + at));
        stream.avail_in = static_cast<uInt>(size);
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            status = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            if (status == Z_STREAM_ERROR) break;
            total += out.size() - stream.avail_out;
        } while (stream.avail_out == 0 || (last && status != Z_STREAM_END));
        at += size;
        if (status == Z_STREAM_ERROR) break;
    }
    deflateEnd(&stream);
    return status == Z_STREAM_END ? total : 0;
}

int deflate_component(zip_t* archive, const std::string& part) {
    std::string xml;
    if (!read_part(archive, part, xml) || xml.empty()) return 1;
    auto start = Clock::now();
    const std::uint64_t own_bytes = own_deflate(xml);
    const double own_seconds = since(start);
    start = Clock::now();
    const std::uint64_t zlib_bytes = zlib_deflate(xml);
    const double zlib_seconds = since(start);
    if (own_bytes == 0 || zlib_bytes == 0) return 1;
    std::printf("%.4f %.4f %zu %llu %llu %s\n", own_seconds, zlib_seconds, xml.size(),
                static_cast<unsigned long long>(own_bytes), static_cast<unsigned long long>(zlib_bytes),
                std::string(xlsx::deflate_library()).c_str());
    return 0;
}

int main(int argc, char** argv) {
    const bool with_expat = argc == 3 && std::strcmp(argv[2], "--expat") == 0;
    const bool deflating = argc == 3 && std::strcmp(argv[2], "--deflate") == 0;
    if (argc != 2 && !with_expat && !deflating) {
        std::fprintf(stderr, "usage: inflate_floor WORKBOOK [--expat | --deflate]\n");
        return 2;
    }
    xlsx::Error error;
    const auto workbook = xlsx::Workbook::open(argv[1], error);
    const std::size_t sheets_needed = deflating ? 1 : 2;
    if (!workbook || workbook->sheet_count() < sheets_needed) {
        std::fprintf(stderr, "inflate_floor: %s\n",
                     error ? xlsx::message::to_dutch(error).c_str() : "too few worksheets");
        return 1;
    }
    const std::string part = workbook->sheet_part(deflating ? 0 : 1);

    int code = 0;
    std::unique_ptr<zip_t, ZipClose> archive(zip_open(argv[1], ZIP_RDONLY, &code));
    if (!archive) return 1;
    if (deflating) return deflate_component(archive.get(), part);
    std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreateNS(nullptr, '|'));
    std::uint64_t elements = 0;
    XML_SetUserData(parser.get(), &elements);
    XML_SetElementHandler(parser.get(), count_start, ignore_end);
    std::vector<char> buffer(with_expat ? 0 : chunk_bytes);

    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<zip_file_t, FileClose> file(zip_fopen(archive.get(), part.c_str(), 0));
    if (!file) return 1;
    std::uint64_t total = 0;
    for (;;) {
        char* into = with_expat ? static_cast<char*>(XML_GetBuffer(parser.get(), chunk_bytes)) : buffer.data();
        const zip_int64_t got = zip_fread(file.get(), into, chunk_bytes);
        if (got < 0) return 1;
        total += static_cast<std::uint64_t>(got);
        if (with_expat &&
            XML_ParseBuffer(parser.get(), static_cast<int>(got), got == 0 ? XML_TRUE : XML_FALSE) != XML_STATUS_OK) {
            std::fprintf(stderr, "inflate_floor: %s\n", XML_ErrorString(XML_GetErrorCode(parser.get())));
            return 1;
        }
        if (got == 0) break;
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::printf("%.4f %llu %llu\n", seconds.count(), static_cast<unsigned long long>(total),
                static_cast<unsigned long long>(elements));
    return 0;
}
