// The administration's schema for income year 2023, for tests: the published file, and the
// check of a declaration a test produced against it with its length facets restored.
#pragma once

#include <filesystem>

namespace fixture {

// The schema as published (its length facets inside comments), beside the project.
std::filesystem::path belcotax_schema();

// True when the schema must be there: on CI (the variable CI set) a missing one fails.
bool schema_required();

// Adds a test failure unless the declaration at `xml` is valid against the 2023 schema
// with its length facets restored (xmllint, by tests/support/schema_check.sh). Without
// the schema that is a failure on CI and a note elsewhere.
void expect_schema_valid(const std::filesystem::path& xml);

}  // namespace fixture
