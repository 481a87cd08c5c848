/*
 * Gives the fuzz process a scratch folder of its own, reads and writes whole files, and aborts on
 * a broken promise. The folder appears on the first call of scratch_folder and goes when the
 * process exits normally.
 */
#include "fuzz/scratch.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#include "files/platform.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

struct Scratch {
    fs::path folder;
    Scratch() {
        // The random number keeps fuzzers that run side by side out of each other's folder.
        folder = files::fast_scratch_base() / ("fiche28110-fuzz-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder);
    }
    ~Scratch() {
        // Errors land in ec and are ignored, since an exception from a destructor would end the
        // process.
        std::error_code ec;
        fs::current_path(folder.parent_path(), ec);  // the run makes the scratch folder current
        fs::remove_all(folder, ec);
    }
};

}  // namespace

const std::filesystem::path& scratch_folder() {
    static const Scratch scratch;
    return scratch.folder;
}

void write_bytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    require(static_cast<bool>(out), "the scratch folder takes the input");
}

// A file that cannot be opened reads as empty, with no error.
std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void require(bool kept, const char* promise) {
    if (kept) return;
    std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
    // abort runs no static destructors, so the scratch folder stays behind after a broken promise.
    std::abort();
}

}  // namespace fuzz
