#include "tests/support/temp_folder.h"

#include "tests/support/zip_fixture.h"

namespace fixture {

TempFolder::TempFolder(const std::string& name) : path_(fresh_folder(name)) {}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace fixture
