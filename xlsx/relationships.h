// Package relationships (the _rels/*.rels parts): how the package points to its workbook
// and the workbook to its worksheets, shared strings and styles. Parts are found only
// this way, never by guessing their names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "xlsx/package.h"

namespace xlsx {

struct Relationship {
    std::string id;
    std::string type;    // the full type URI
    std::string target;  // the entry name inside the package, resolved and normalised
    bool external = false;
};

// The relationships part that belongs to `part`: "xl/workbook.xml" gives
// "xl/_rels/workbook.xml.rels", the package itself ("") gives "_rels/.rels".
std::string relationships_part(std::string_view part);

// A relationship target as an entry name: relative to the folder of `source_part`, or
// absolute from the package root when it starts with "/"; "." and ".." are resolved, and
// %XX escapes (a target is a URI) decoded.
std::string resolve_target(std::string_view source_part, std::string_view target);

// True when the relationship's type is `kind` ("worksheet", "styles"...), in the
// transitional and in the strict namespace alike.
bool has_kind(const Relationship& relationship, std::string_view kind);

// The first relationship of `kind` that points inside the package, or nullptr.
const Relationship* find_relationship(const std::vector<Relationship>& relationships, std::string_view kind);

// Reads the relationships of `source_part` into `out`. A package without that part has
// no relationships: that is no error here; callers decide what they miss.
[[nodiscard]] bool read_relationships(const Package& package, std::string_view source_part,
                                      std::vector<Relationship>& out, Error& error);

}  // namespace xlsx
