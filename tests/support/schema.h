// The administration's schemas, one per income year, for tests: the published files, and
// the check of a declaration a test produced against its year's schema with the length
// facets restored.
#pragma once

#include <filesystem>

namespace fixture {

// The schema of `year` as published (its length facets inside comments), beside the project.
std::filesystem::path belcotax_schema(int year = 2023);

// True when the schema must be there: on CI (the variable CI set) a missing one fails.
bool schema_required();

// Adds a test failure unless the declaration at `xml` is valid against the schema of `year`
// with its length facets restored (xmllint, by tests/support/schema_check.sh). Without
// the schema that is a failure on CI and a note elsewhere.
void expect_schema_valid(const std::filesystem::path& xml, int year = 2023);

}  // namespace fixture
