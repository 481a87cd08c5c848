// Why a sheet's rows could not be read: the sheet itself (a failure of the package layer),
// or the temporary copy of its rows that this layer keeps (a failure of its own).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "xlsx/error.h"

namespace input {

// Why the copy of a sheet's rows cannot be read back.
enum class CopyFault {
    none,
    unreadable,  // `file`: it cannot be opened
    incomplete,  // it ends inside a row, or reading it failed
};

struct CopyError {
    CopyFault fault = CopyFault::none;
    std::filesystem::path file{};

    explicit operator bool() const { return fault != CopyFault::none; }
    bool operator==(const CopyError&) const = default;
};

// The Dutch sentence for a copy that cannot be read back; `copied_rows` names what the
// copy holds in the clerk's words ("fiches").
std::string to_dutch(const CopyError& error, std::string_view copied_rows);

// Rows come from the sheet or from its copy: at most one of the two failed.
struct ReadError {
    xlsx::Error sheet{};
    CopyError copy{};

    explicit operator bool() const { return static_cast<bool>(sheet) || static_cast<bool>(copy); }
    bool operator==(const ReadError&) const = default;
};

}  // namespace input
