// Appending rows to a copy of a workbook: every entry of the package is carried over as it
// is stored, except the first worksheet, which gets the new rows below its last row that
// holds a cell. The rows are deflated as they are appended and spooled deflated to a
// scratch file (files::Scratch, gone with the run however it ends), so a large sheet costs
// no memory and is packed only once.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "xlsx/cell_value.h"
#include "xlsx/error.h"

namespace xlsx {

struct RowAppenderState;

// The names of the appender's two temporary files, each "<prefix><16 hex digits>.tmp": the
// caller's to give, since whoever sweeps up after a killed run must know them.
struct TemporaryNames {
    std::string_view rows_prefix;     // the rows' spool
    std::string_view package_prefix;  // the whole package, packed ahead of its save
};

class RowAppender {
public:
    // Opens the template package and checks that its first worksheet can be extended.
    // `spool_folder` receives the scratch file (the folder of the output). On failure
    // returns nullopt with `error`.
    [[nodiscard]] static std::optional<RowAppender> open(const std::filesystem::path& template_path,
                                                         const std::filesystem::path& spool_folder,
                                                         const TemporaryNames& names, Error& error);
    RowAppender(RowAppender&&) noexcept;
    RowAppender& operator=(RowAppender&&) noexcept;
    ~RowAppender();

    // Appends one row below the previous one: values[0] goes to column A. Numbers become
    // number cells, texts text cells, an empty text (or empty value) no cell at all.
    // Returns false when the row cannot be kept. The failure stays: every later append
    // returns false and save() fails with the reason, so a caller may look only there.
    bool append(std::span<const CellValue> values);

    // The name of the rows' spool (files::Scratch::file_name), empty before the first row.
    std::filesystem::path spool_name() const;

    // Writes the whole package into a temporary file beside `target`, ahead of save(), which
    // then only puts it in place. A failure stays, and save() reports it.
    [[nodiscard]] bool pack(const std::filesystem::path& target, Error& error);

    // Writes the whole package (unless pack() did) to `target` through a temporary file in
    // the same folder that is flushed to the disk and renamed into place (files::commit), so
    // a failed save, a kill or a power cut leaves an earlier file intact. A target marked
    // read-only is refused, on every system alike.
    [[nodiscard]] bool save(const std::filesystem::path& target, Error& error);

private:
    explicit RowAppender(std::unique_ptr<RowAppenderState>);
    std::unique_ptr<RowAppenderState> state_;
};

}  // namespace xlsx
