#include "tests/support/schema.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fields/catalogue.h"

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

struct CheckRun {
    int code = -1;  // the exit status; -1 when the check did not exit normally
    std::string output;
};

// Runs a check's shell command, its standard error joined to its output.
CheckRun run_check(const std::string& command) {
    CheckRun run;
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        run.output = "cannot start: " + command;
        return run;
    }
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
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
    const CheckRun run = run_check("bash " + quoted(std::string(FICHE_SOURCE_DIR) + "/tests/support/schema_check.sh") +
                                   " " + quoted(utf8_text(lengths)) + " " + quoted(utf8_text(xml)));
    if (run.code == 77) {
        std::printf("%s", run.output.c_str());  // no schema outside CI: noted, not failed
        return;
    }
    EXPECT_EQ(run.code, 0) << utf8_text(xml) << " does not match the " << year << " schema with its lengths:\n"
                           << run.output;
#endif
}

void expect_declaration_valid(const std::filesystem::path& path, int year) {
    switch (fields::income_year(year).format) {
        case fields::OutputFormat::belcotax_xml: expect_schema_valid(path, year); return;
        case fields::OutputFormat::json_lines:
            if (const auto refusals = json_lines_refusals(path)) {
                EXPECT_EQ(*refusals, std::vector<std::string>{}) << "refused by the JSON Schemas";
            }
            return;
    }
}

std::filesystem::path belcotax_json_folder() { return std::filesystem::path(FICHE_JSON_SCHEMA_DIR); }

std::optional<std::vector<std::string>> json_lines_refusals(const std::filesystem::path& jsonl) {
#ifdef _WIN32
    (void)jsonl;
    std::printf("JSON Schema check left to tests/support/json_lines_check.py on the build machine\n");
    return std::nullopt;
#else
    const CheckRun run = run_check(quoted(FICHE_PYTHON3) + " " +
                                   quoted(std::string(FICHE_SOURCE_DIR) + "/tests/support/json_lines_check.py") + " " +
                                   quoted(utf8_text(belcotax_json_folder())) + " " + quoted(utf8_text(jsonl)));
    if (run.code == 77) {
        std::printf("%s", run.output.c_str());  // no schemas outside CI: noted, not failed
        return std::nullopt;
    }
    // The refusals are the lines "line N, k ...: ..."; its other lines say why it did not run.
    std::vector<std::string> refusals;
    for (std::size_t start = 0; start < run.output.size();) {
        std::size_t end = run.output.find('\n', start);
        if (end == std::string::npos) end = run.output.size();
        const std::string line = run.output.substr(start, end - start);
        if (line.starts_with("line ")) refusals.push_back(line);
        start = end + 1;
    }
    if (run.code != 0 && (run.code != 1 || refusals.empty())) {
        ADD_FAILURE() << "the JSON Schema check of " << utf8_text(jsonl) << " did not run (exit status " << run.code
                      << "):\n"
                      << run.output;
        return std::nullopt;
    }
    return refusals;
#endif
}

}  // namespace fixture
