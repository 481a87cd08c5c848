#include "tests/support/schema.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace fixture {
#ifndef _WIN32
namespace {

// The text between single quotes for the shell.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'') out += "'\\''";
        else out.push_back(c);
    }
    return out + "'";
}

std::string utf8_text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace
#endif

std::filesystem::path belcotax_schema(int year) {
    return std::filesystem::path(FICHE_SCHEMA_DIR) / ("Belcotax-" + std::to_string(year) + ".xsd");
}

bool schema_required() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0';
}

void expect_schema_valid(const std::filesystem::path& xml, int year) {
#ifdef _WIN32
    (void)xml;
    (void)year;
    std::printf("schema check left to tests/support/schema_check.sh on the build machine\n");
#else
    const std::filesystem::path lengths =
        std::filesystem::path(FICHE_SCHEMA_LENGTHS_DIR) / ("Belcotax-" + std::to_string(year) + "-lengths.xsd");
    const std::string command = "bash " + quoted(std::string(FICHE_SOURCE_DIR) + "/tests/support/schema_check.sh") +
                                " " + quoted(utf8_text(lengths)) + " " + quoted(utf8_text(xml)) + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr) << command;
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int status = pclose(pipe);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 77) {
        std::printf("%s", output.c_str());  // no schema outside CI: noted, not failed
        return;
    }
    EXPECT_EQ(code, 0) << utf8_text(xml) << " does not match the " << year << " schema with its lengths:\n"
                       << output;
#endif
}

}  // namespace fixture
