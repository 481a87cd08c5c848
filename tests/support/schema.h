// The administration's schemas, for tests: the XML Schemas, one per income year (the
// published files, and the check of a declaration a test produced against its year's schema
// with the length facets restored), and the JSON Schemas of the JSON Lines of income 2026 on.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fixture {

// The schema of `year` as published (its length facets inside comments), beside the project.
std::filesystem::path belcotax_schema(int year = 2023);

// True when the schema must be there: on CI (the variable CI set) a missing one fails.
bool schema_required();

// Adds a test failure unless the declaration at `xml` is valid against the schema of `year`
// with its length facets restored (xmllint, by tests/support/schema_check.sh). Without
// the schema that is a failure on CI and a note elsewhere.
void expect_schema_valid(const std::filesystem::path& xml, int year = 2023);

// The folder of the administration's JSON Schemas and its example sending, beside the project.
std::filesystem::path belcotax_json_folder();

// What the administration's JSON Schemas refuse in the JSON Lines file at `jsonl`, one text
// per validator message ("line 2, k \"fiche-1\": /2060: ... is not a multiple of 0.01"), by
// tests/support/json_lines_check.py; empty when every line is accepted. std::nullopt when
// no check ran: without the schemas (a note, and a failure on CI), on Windows (left to the
// build machine), or when the check itself could not run (a failure).
std::optional<std::vector<std::string>> json_lines_refusals(const std::filesystem::path& jsonl);

// Adds a test failure unless the declaration at `path` is what the administration takes for
// `year`: its XML Schema (expect_schema_valid), or every line of its JSON Lines accepted.
void expect_declaration_valid(const std::filesystem::path& path, int year);

}  // namespace fixture
