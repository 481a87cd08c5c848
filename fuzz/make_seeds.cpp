// make_fuzz_seeds FOLDER: writes the seed corpus of every fuzz target into FOLDER/<target>.
#include <cstdio>
#include <filesystem>
#include <vector>

#include "fuzz/scratch.h"
#include "fuzz/seeds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "gebruik: make_fuzz_seeds MAP\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // Two targets take the same workbooks, so these are built once and copied into both corpora.
    const std::vector<fuzz::Seed> workbooks = fuzz::workbook_seeds();
    const struct {
        const char* target;
        std::vector<fuzz::Seed> seeds;
    } corpora[] = {
        {"fuzz_workbook", workbooks},
        {"fuzz_run", workbooks},
        {"fuzz_template", fuzz::template_seeds()},
        {"fuzz_settings", fuzz::settings_seeds()},
    };
    for (const auto& corpus : corpora) {
        // Makes FOLDER too when it is missing and accepts folders that exist, so a second run
        // overwrites the seeds of the same name and leaves other files alone.
        std::filesystem::create_directories(folder / corpus.target);
        for (const fuzz::Seed& seed : corpus.seeds) fuzz::write_bytes(folder / corpus.target / seed.name, seed.bytes);
    }
    return 0;
}
