// The floor under reading a workbook: the time to inflate the fiche sheet's part (the
// second worksheet) alone, with libzip reading into one reused buffer. With --expat the
// inflated bytes also go through expat with handlers that only count elements, which is
// the least any expat-based reader can cost.
//
//   inflate_floor WORKBOOK [--expat]
//
// Prints "<seconds> <inflated bytes> <elements>" on one line. Only the inflating (and
// parsing) is timed, not opening the package or finding the part.
#include <expat.h>
#include <zip.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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

int main(int argc, char** argv) {
    const bool with_expat = argc == 3 && std::strcmp(argv[2], "--expat") == 0;
    if (argc != 2 && !with_expat) {
        std::fprintf(stderr, "usage: inflate_floor WORKBOOK [--expat]\n");
        return 2;
    }
    std::string error;
    const auto workbook = xlsx::Workbook::open(argv[1], error);
    if (!workbook || workbook->sheet_count() < 2) {
        std::fprintf(stderr, "inflate_floor: %s\n", error.empty() ? "no second worksheet" : error.c_str());
        return 1;
    }
    const std::string part = workbook->sheet_part(1);

    int code = 0;
    std::unique_ptr<zip_t, ZipClose> archive(zip_open(argv[1], ZIP_RDONLY, &code));
    if (!archive) return 1;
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
