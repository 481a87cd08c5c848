#include "xlsx/append_rows.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "xlsx/append_cells.h"
#include "xlsx/append_package.h"
#include "xlsx/messages.h"
#include "xlsx/append_sheet.h"
#include "xlsx/limits.h"
#include "xlsx/package.h"
#include "xlsx/workbook_layout.h"

namespace xlsx {

using namespace append;
namespace fs = std::filesystem;

namespace {


void remove_quietly(const fs::path& path) {
    if (path.empty()) return;
    std::error_code ec;
    fs::remove(path, ec);
}

// A file that is removed when it goes out of scope, unless it was kept.
struct TempFile {
    fs::path path;
    ~TempFile() { remove_quietly(path); }
};

bool write_all(std::FILE* file, std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// A file marked read-only is not replaced: Windows refuses that anyway, and a POSIX
// rename would ignore the mark.
bool read_only(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    return fs::is_regular_file(status) && (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

std::string cannot_save(const fs::path& target) {
    return "Kan het printbestand niet opslaan: " + message::display_path(target);
}

}  // namespace

struct RowAppenderState {
    fs::path spool_folder;
    std::optional<Package> source;  // the template, open until the copy is written
    zip_uint64_t sheet_index = 0;
    SheetLayout sheet;

    fs::path spool_path;
    FileHandle spool;
    AddedRows added;
    std::string row_xml;  // reused for every row
    std::string failure;  // why a row could not be added; save reports it

    ~RowAppenderState() {
        spool.reset();
        remove_quietly(spool_path);
    }
};

RowAppender::RowAppender(std::unique_ptr<RowAppenderState> state) : state_(std::move(state)) {}
RowAppender::RowAppender(RowAppender&&) noexcept = default;
RowAppender& RowAppender::operator=(RowAppender&&) noexcept = default;
RowAppender::~RowAppender() = default;

std::optional<RowAppender> RowAppender::open(const fs::path& template_path, const fs::path& spool_folder,
                                             std::string& error) {
    auto state = std::make_unique<RowAppenderState>();
    state->spool_folder = spool_folder;
    state->source = Package::open(template_path, error);
    if (!state->source) return std::nullopt;

    WorkbookLayout layout;
    if (!read_workbook_layout(*state->source, template_path, layout, error)) return std::nullopt;
    if (layout.sheet_parts.empty()) {
        error = damaged_template("het heeft geen werkblad");
        return std::nullopt;
    }
    const std::string& part = layout.sheet_parts.front();
    const zip_int64_t index = zip_name_locate(state->source->handle(), part.c_str(), 0);
    if (index < 0) {
        error = damaged_template("onderdeel \"" + part + "\" ontbreekt");
        return std::nullopt;
    }
    state->sheet_index = static_cast<zip_uint64_t>(index);

    std::string xml;
    if (!read_entry(*state->source, part, PartLimits{limits::template_sheet_part_bytes, false}, xml, error))
        return std::nullopt;
    if (!scan_sheet(std::move(xml), part, state->sheet, error)) return std::nullopt;
    return RowAppender(std::move(state));
}

bool RowAppender::append(std::span<const CellValue> values) {
    RowAppenderState& s = *state_;
    if (!s.failure.empty()) return false;
    const std::uint64_t row = std::uint64_t{s.sheet.first_new_row} + s.added.count;
    if (row > max_sheet_row || values.size() > max_sheet_column) {
        s.failure = "Het printbestand kan niet meer dan " + std::to_string(max_sheet_row) + " rijen en " +
                    std::to_string(max_sheet_column) + " kolommen bevatten.";
        return false;
    }
    if (!s.spool) {
        s.spool_path = unique_path(s.spool_folder, "~fiche28110-rijen-", ".tmp");
        s.spool = open_file(s.spool_path, "wb");
        if (!s.spool) {
            s.spool_path.clear();
            s.failure = "Kan geen tijdelijk bestand aanmaken in " + message::display_path(s.spool_folder);
            return false;
        }
    }
    s.row_xml.clear();
    const std::uint32_t last_column =
        append_row_xml(s.row_xml, s.sheet.prefix, static_cast<std::uint32_t>(row), values);
    if (!write_all(s.spool.get(), s.row_xml)) {
        s.failure = "Kan niet schrijven in het tijdelijke bestand " + message::display_path(s.spool_path);
        return false;
    }
    ++s.added.count;
    if (last_column > 0) {
        s.added.last_row_with_cell = static_cast<std::uint32_t>(row);
        s.added.last_column = std::max(s.added.last_column, last_column);
    }
    return true;
}

namespace {

// The sheet as it will be stored: the template's part cut open, with the spooled rows.
bool assemble_sheet(RowAppenderState& s, const fs::path& path, std::string& error) {
    std::string head, tail;
    split_sheet(s.sheet, s.added, head, tail);
    FileHandle out = open_file(path, "wb");
    if (!out) {
        error = "Kan geen tijdelijk bestand aanmaken in " + message::display_path(path.parent_path());
        return false;
    }
    bool ok = write_all(out.get(), head);
    if (ok && std::fflush(s.spool.get()) == 0) {
        FileHandle rows = open_file(s.spool_path, "rb");
        ok = rows != nullptr;
        char buffer[64 * 1024];
        while (ok) {
            const std::size_t got = std::fread(buffer, 1, sizeof buffer, rows.get());
            if (got == 0) {
                ok = !std::ferror(rows.get());
                break;
            }
            ok = write_all(out.get(), std::string_view(buffer, got));
        }
    } else {
        ok = false;
    }
    ok = ok && write_all(out.get(), tail);
    ok = std::fclose(out.release()) == 0 && ok;
    if (!ok) error = "Kan niet schrijven in het tijdelijke bestand " + message::display_path(path);
    return ok;
}

// Adds every entry of the template in its order: the stored bytes as they are, except the
// sheet, which comes from `sheet_file` when rows were added.
bool copy_entries(RowAppenderState& s, zip_t* out, const fs::path& sheet_file) {
    const zip_int64_t count = zip_get_num_entries(s.source->handle(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* name = zip_get_name(s.source->handle(), index, 0);
        if (name == nullptr) return false;
        const bool replaced = index == s.sheet_index && !sheet_file.empty();
        // start 0 and length -1 make libzip copy the compressed data without inflating it
        zip_source_t* source = replaced ? zip_source_file(out, zip_path(sheet_file).c_str(), 0, -1)
                                        : zip_source_zip(out, s.source->handle(), index, ZIP_FL_COMPRESSED, 0, -1);
        if (source == nullptr) return false;
        const zip_int64_t added = zip_file_add(out, name, source, ZIP_FL_ENC_UTF_8);
        if (added < 0) {
            zip_source_free(source);
            return false;
        }
        if (replaced) {
            // Level 1: the sheet is mostly repeated markup, and speed matters more than size.
            if (zip_set_file_compression(out, static_cast<zip_uint64_t>(added), ZIP_CM_DEFLATE, 1) != 0)
                return false;
            continue;
        }
        // libzip packs an entry again unless its method is the one asked for, and it asks
        // for deflate by default: a stored entry (a logo, say) must be asked to stay stored.
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(s.source->handle(), index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_COMP_METHOD))
            zip_set_file_compression(out, static_cast<zip_uint64_t>(added), stat.comp_method, 0);
    }
    return true;
}

}  // namespace

bool RowAppender::save(const fs::path& target, std::string& error) {
    RowAppenderState& s = *state_;
    if (!s.failure.empty()) {
        error = s.failure;
        return false;
    }
    if (read_only(target)) {
        error = cannot_save(target);
        return false;
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

    TempFile sheet_file;
    if (s.added.count > 0) {
        sheet_file.path = unique_path(s.spool_folder, "~fiche28110-blad-", ".tmp");
        if (!assemble_sheet(s, sheet_file.path, error)) return false;
    }

    TempFile package{unique_path(folder, "~fiche28110-werkboek-", ".tmp")};
    int code = 0;
    ZipHandle out(zip_open(zip_path(package.path).c_str(), ZIP_CREATE | ZIP_EXCL, &code));
    if (!out || !copy_entries(s, out.get(), sheet_file.path)) {
        error = cannot_save(target);
        return false;
    }
    // libzip writes into its own temporary file and renames it to package.path only when
    // the whole archive is written; on failure nothing is left behind.
    if (zip_close(out.get()) != 0) {
        error = cannot_save(target);
        return false;
    }
    out.release();

    std::error_code ec;
    fs::rename(package.path, target, ec);
    if (ec) {
        error = cannot_save(target);
        return false;
    }
    package.path.clear();
    return true;
}

}  // namespace xlsx
