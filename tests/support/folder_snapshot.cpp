#include "tests/support/folder_snapshot.h"

#include <cstdint>
#include <cstdio>

#include "tests/support/zip_fixture.h"

namespace fixture {

std::string digest(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ull;  // 64-bit FNV-1a
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char text[40];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return std::to_string(bytes.size()) + " bytes " + text;
}

FolderSnapshot snapshot(const std::filesystem::path& folder) {
    FolderSnapshot result;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::u8string name = entry.path().lexically_relative(folder).generic_u8string();
        result[std::string(name.begin(), name.end())] =
            entry.is_directory() ? std::string("folder") : digest(read_file(entry.path()));
    }
    return result;
}

}  // namespace fixture
