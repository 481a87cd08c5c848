// Files for the fuzz targets: one scratch folder per process (below /dev/shm when there
// is one, since a fuzzer writes thousands of files a second), the broken-promise abort,
// and reading and writing whole files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// Created on first use, removed when the process ends normally.
const std::filesystem::path& scratch_folder();

void write_bytes(const std::filesystem::path& path, std::string_view bytes);
std::string read_bytes(const std::filesystem::path& path);

// Aborts with `promise` on stderr when `kept` is false, so that the fuzzer keeps the input.
void require(bool kept, const char* promise);

}  // namespace fuzz
