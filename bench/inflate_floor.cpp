// The floor under reading a workbook: the time to inflate the fiche sheet's part (the
// second worksheet) alone, with libzip reading into one reused buffer. With --expat the
// inflated bytes also go through expat with handlers that only count elements, which is
// the least any expat-based reader can cost. With --raw the part's stored bytes are
// inflated by the build's own inflater (ISA-L where the build has it) with the CRC
// computed on the way, as the program reads its worksheets.
//
//   inflate_floor WORKBOOK [--expat | --raw]
//
// Prints "<seconds> <inflated bytes> <elements>" on one line (with --raw, the library's
// name after them). Only the inflating (and
// parsing) is timed, not opening the package or finding the part.
#include <expat.h>
#include <zip.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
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

// The stored bytes of the part through xlsx::Inflater into one reused buffer, with the CRC.
int raw_floor(zip_t* archive, const std::string& part) {
    std::vector<char> in(1 << 16), out(chunk_bytes);
    const auto start = std::chrono::steady_clock::now();
    const zip_int64_t index = zip_name_locate(archive, part.c_str(), 0);
    std::unique_ptr<zip_file_t, FileClose> file(
        index < 0 ? nullptr : zip_fopen_index(archive, static_cast<zip_uint64_t>(index), ZIP_FL_COMPRESSED));
    if (!file) return 1;
    xlsx::Inflater inflater;
    std::uint32_t crc = 0;
    std::uint64_t total = 0;
    std::size_t begin = 0, end = 0;
    for (;;) {
        if (begin == end) {
            const zip_int64_t got = zip_fread(file.get(), in.data(), in.size());
            if (got <= 0) return 1;
            begin = 0;
            end = static_cast<std::size_t>(got);
        }
        const char* from = in.data() + begin;
        std::size_t from_size = end - begin;
        char* to = out.data();
        std::size_t room = out.size();
        const xlsx::Inflater::Step step = inflater.inflate(from, from_size, to, room);
        begin = end - from_size;
        crc = xlsx::crc32_update(crc, out.data(), out.size() - room);
        total += out.size() - room;
        if (step == xlsx::Inflater::Step::damaged) return 1;
        if (step == xlsx::Inflater::Step::end) break;
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    zip_stat_t stat;
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || stat.crc != crc) return 1;
    std::printf("%.4f %llu 0 %s\n", seconds.count(), static_cast<unsigned long long>(total),
                std::string(xlsx::deflate_library()).c_str());
    return 0;
}

int main(int argc, char** argv) {
    const bool with_expat = argc == 3 && std::strcmp(argv[2], "--expat") == 0;
    const bool raw = argc == 3 && std::strcmp(argv[2], "--raw") == 0;
    if (argc != 2 && !with_expat && !raw) {
        std::fprintf(stderr, "usage: inflate_floor WORKBOOK [--expat | --raw]\n");
        return 2;
    }
    xlsx::Error error;
    const auto workbook = xlsx::Workbook::open(argv[1], error);
    if (!workbook || workbook->sheet_count() < 2) {
        std::fprintf(stderr, "inflate_floor: %s\n",
                     error ? xlsx::message::to_dutch(error).c_str() : "no second worksheet");
        return 1;
    }
    const std::string part = workbook->sheet_part(1);

    int code = 0;
    std::unique_ptr<zip_t, ZipClose> archive(zip_open(argv[1], ZIP_RDONLY, &code));
    if (!archive) return 1;
    if (raw) return raw_floor(archive.get(), part);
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
