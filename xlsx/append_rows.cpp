#include "xlsx/append_rows.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <utility>

#include "files/files.h"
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
    if (!path.empty()) files::remove(path);
}

// A file that is removed when it goes out of scope, unless it was kept.
struct TempFile {
    fs::path path;
    ~TempFile() { remove_quietly(path); }
};

bool write_all(std::FILE* file, std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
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
    files::File spool;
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
        files::NewFile spool = files::create_new(s.spool_folder, "~fiche28110-rijen-", ".tmp", files::Mode::binary);
        s.spool_path = std::move(spool.path);
        s.spool = std::move(spool.file);
        if (!s.spool) {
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

// The new sheet part as libzip reads it while deflating: the template's part up to the new
// rows, the spooled rows, and the rest of the part, one after the other. A sheet of a
// million lines is a gigabyte of XML: it is never written out whole before it is packed.
struct SheetSource {
    std::string head;
    std::string tail;
    fs::path rows_path;
    std::uint64_t rows_size = 0;
    files::File rows;
    int piece = 0;  // 0 head, 1 rows, 2 tail, 3 done
    std::size_t offset = 0;
    zip_error_t error;
};

zip_int64_t read_sheet_source(SheetSource& source, char* out, zip_uint64_t wanted) {
    zip_uint64_t done = 0;
    while (done < wanted && source.piece < 3) {
        if (source.piece == 1) {
            const std::size_t got = std::fread(out + done, 1, static_cast<std::size_t>(wanted - done), source.rows.get());
            if (got == 0) {
                if (std::ferror(source.rows.get())) {
                    zip_error_set(&source.error, ZIP_ER_READ, 0);
                    return -1;
                }
                ++source.piece;
            }
            done += got;
            continue;
        }
        const std::string& text = source.piece == 0 ? source.head : source.tail;
        const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(wanted - done), text.size() - source.offset);
        std::memcpy(out + done, text.data() + source.offset, count);
        source.offset += count;
        done += count;
        if (source.offset == text.size()) {
            ++source.piece;
            source.offset = 0;
        }
    }
    return static_cast<zip_int64_t>(done);
}

zip_int64_t sheet_source_callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto& source = *static_cast<SheetSource*>(state);
    switch (command) {
        case ZIP_SOURCE_OPEN:
            source.piece = 0;
            source.offset = 0;
            source.rows = files::open(source.rows_path, "rb");
            if (!source.rows) {
                zip_error_set(&source.error, ZIP_ER_OPEN, 0);
                return -1;
            }
            return 0;
        case ZIP_SOURCE_READ: return read_sheet_source(source, static_cast<char*>(data), length);
        case ZIP_SOURCE_CLOSE: source.rows.reset(); return 0;
        case ZIP_SOURCE_STAT: {
            auto* stat = static_cast<zip_stat_t*>(data);
            zip_stat_init(stat);
            stat->size = source.head.size() + source.rows_size + source.tail.size();
            stat->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR: return zip_error_to_data(&source.error, data, length);
        case ZIP_SOURCE_FREE: zip_error_fini(&source.error); delete &source; return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default: zip_error_set(&source.error, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
}

// The source of the new sheet part, or null when the spooled rows cannot be read.
zip_source_t* new_sheet_source(RowAppenderState& s, zip_t* out) {
    if (std::fflush(s.spool.get()) != 0) return nullptr;
    std::error_code ec;
    const std::uintmax_t rows_size = fs::file_size(s.spool_path, ec);
    if (ec) return nullptr;
    auto source = std::make_unique<SheetSource>();
    split_sheet(s.sheet, s.added, source->head, source->tail);
    source->rows_path = s.spool_path;
    source->rows_size = rows_size;
    zip_error_init(&source->error);
    zip_source_t* made = zip_source_function(out, sheet_source_callback, source.get());
    if (made != nullptr) source.release();  // libzip frees it through ZIP_SOURCE_FREE
    return made;
}

// Adds every entry of the template in its order: the stored bytes as they are, except the
// sheet when rows were added.
bool copy_entries(RowAppenderState& s, zip_t* out) {
    const zip_int64_t count = zip_get_num_entries(s.source->handle(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* name = zip_get_name(s.source->handle(), index, 0);
        if (name == nullptr) return false;
        const bool replaced = index == s.sheet_index && s.added.count > 0;
        // start 0 and length -1 make libzip copy the compressed data without inflating it
        zip_source_t* source = replaced ? new_sheet_source(s, out)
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
    // A file marked read-only is not replaced, on every system alike (files::replace).
    if (files::read_only(target)) {
        error = cannot_save(target);
        return false;
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

    TempFile package{files::unused_name(folder, "~fiche28110-werkboek-", ".tmp")};
    int code = 0;
    ZipHandle out(zip_open(files::library_path(package.path).c_str(), ZIP_CREATE | ZIP_EXCL, &code));
    if (!out || !copy_entries(s, out.get())) {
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

    if (!files::replace(package.path, target)) {
        error = cannot_save(target);
        return false;
    }
    package.path.clear();
    return true;
}

}  // namespace xlsx
