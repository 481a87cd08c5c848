// A fresh folder below the system's temporary folder, removed with the object (also when
// an assertion ends the test early).
#pragma once

#include <filesystem>
#include <string>

namespace fixture {

class TempFolder {
public:
    explicit TempFolder(const std::string& name = "test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace fixture
