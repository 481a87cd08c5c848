#include "xlsx/append_rows.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <system_error>
#include <utility>

#include "files/files.h"
#include "files/scratch.h"
#include "xlsx/archive_file.h"
#include "xlsx/append_cells.h"
#include "xlsx/append_sheet.h"
#include "xlsx/deflate.h"
#include "xlsx/limits.h"
#include "xlsx/package.h"
#include "xlsx/workbook_layout.h"

namespace xlsx {

using namespace append;
namespace fs = std::filesystem;

namespace {

// An archive whose writing was given up: zip_discard frees it without writing anything.
// A finished archive is released and passed to zip_close.
using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;

bool write_all(std::FILE* file, std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

Error cannot_save(const fs::path& target) { return Error{.kind = ErrorKind::save_failed, .file = target}; }

}  // namespace

// Row XML is deflated in pieces of about this size, and the deflated bytes written out
// in pieces of about this size.
constexpr std::size_t deflate_piece_bytes = 64 * 1024;

struct RowAppenderState {
    fs::path spool_folder;
    std::string rows_prefix;
    std::string package_prefix;
    std::optional<Package> source;  // the template, open until the copy is written
    zip_uint64_t sheet_index = 0;
    SheetLayout sheet;

    // The new rows are deflated as they come and only the deflated bytes are spooled: the
    // part's head, in front of them, holds a <dimension> that only the last row settles,
    // so the part's data cannot be written in order before then.
    std::optional<files::Scratch> spool;
    std::uint64_t spool_bytes = 0;
    std::optional<Deflater> deflater;
    std::string row_xml;   // rows not yet deflated
    std::string deflated;  // deflated bytes not yet spooled
    std::uint64_t rows_bytes = 0;
    std::uint32_t rows_crc = 0;
    AddedRows added;
    Error failure;  // why a row could not be added, or the package not packed; save reports it

    // The whole package, packed ahead of save for `packed_for`, held until it is put in place.
    files::NewFile package;
    fs::path packed_for;

    ~RowAppenderState() { files::discard(package); }
};

RowAppender::RowAppender(std::unique_ptr<RowAppenderState> state) : state_(std::move(state)) {}
RowAppender::RowAppender(RowAppender&&) noexcept = default;
RowAppender& RowAppender::operator=(RowAppender&&) noexcept = default;
RowAppender::~RowAppender() = default;

std::optional<RowAppender> RowAppender::open(const fs::path& template_path, const fs::path& spool_folder,
                                             const TemporaryNames& names, Error& error) {
    auto state = std::make_unique<RowAppenderState>();
    state->spool_folder = spool_folder;
    state->rows_prefix = names.rows_prefix;
    state->package_prefix = names.package_prefix;
    state->source = Package::open(template_path, error);
    if (!state->source) return std::nullopt;

    WorkbookLayout layout;
    if (!read_workbook_layout(*state->source, template_path, layout, error)) return std::nullopt;
    if (layout.sheet_parts.empty()) {
        error = Error{.kind = ErrorKind::template_damaged, .damage = Damage::no_worksheet};
        return std::nullopt;
    }
    const std::string& part = layout.sheet_parts.front();
    const zip_int64_t index = zip_name_locate(state->source->handle(), part.c_str(), 0);
    if (index < 0) {
        error = Error{.kind = ErrorKind::template_damaged, .damage = Damage::sheet_part_missing, .part = part};
        return std::nullopt;
    }
    state->sheet_index = static_cast<zip_uint64_t>(index);

    std::string xml;
    if (!read_entry(*state->source, part, PartLimits{limits::template_sheet_part_bytes, false}, xml, error))
        return std::nullopt;
    if (!scan_sheet(std::move(xml), part, state->sheet, error)) return std::nullopt;
    return RowAppender(std::move(state));
}

namespace {

// Deflates the rows not yet deflated, followed by `tail` when it ends the part, and spools
// the deflated bytes once there are enough of them (all of them at the end).
bool deflate_rows(RowAppenderState& s, Deflater::End end, std::string_view tail = {}) {
    s.row_xml.append(tail);
    s.rows_crc = crc32_update(s.rows_crc, s.row_xml.data(), s.row_xml.size());
    s.rows_bytes += s.row_xml.size();
    const bool deflated = s.deflater->deflate(s.row_xml, end, s.deflated);
    s.row_xml.clear();
    if (!deflated) {
        s.failure = Error{.kind = ErrorKind::packing_out_of_memory};
        return false;
    }
    if (s.deflated.size() < deflate_piece_bytes && end == Deflater::End::none) return true;
    if (!write_all(s.spool->file(), s.deflated) ||
        (end == Deflater::End::finish && std::fflush(s.spool->file()) != 0)) {
        s.failure = Error{.kind = ErrorKind::temporary_not_written, .file = s.spool->name()};
        return false;
    }
    s.spool_bytes += s.deflated.size();
    s.deflated.clear();
    return true;
}

}  // namespace

bool RowAppender::append(std::span<const CellValue> values) {
    RowAppenderState& s = *state_;
    if (s.failure) return false;
    const std::uint64_t row = std::uint64_t{s.sheet.first_new_row} + s.added.count;
    if (row > limits::max_row || values.size() > limits::max_column) {
        s.failure = Error{.kind = ErrorKind::rows_do_not_fit};
        return false;
    }
    if (!s.spool) {
        s.spool = files::Scratch::create(s.spool_folder, s.rows_prefix, ".tmp");
        if (!s.spool) {
            s.failure = Error{.kind = ErrorKind::temporary_not_created, .file = s.spool_folder};
            return false;
        }
        s.deflater.emplace();
    }
    const std::uint32_t last_column =
        append_row_xml(s.row_xml, s.sheet.prefix, static_cast<std::uint32_t>(row), values);
    if (s.row_xml.size() >= deflate_piece_bytes && !deflate_rows(s, Deflater::End::none)) return false;
    ++s.added.count;
    if (last_column > 0) {
        s.added.last_row_with_cell = static_cast<std::uint32_t>(row);
        s.added.last_column = std::max(s.added.last_column, last_column);
    }
    return true;
}

fs::path RowAppender::spool_name() const { return state_->spool ? state_->spool->file_name() : fs::path(); }

namespace {

// The new sheet part as libzip copies it, already deflated: the template's part up to the
// new rows, deflated here and ended on a byte boundary without a final block, then the
// spooled deflate data of the rows and the rest of the part. Its sizes and CRC are known
// before libzip writes the entry's header, so the header needs no ZIP64 form unless the
// sizes do.
struct SheetSource {
    SheetSource() { zip_error_init(&error); }
    ~SheetSource() { zip_error_fini(&error); }
    SheetSource(const SheetSource&) = delete;
    SheetSource& operator=(const SheetSource&) = delete;

    std::string head;  // deflated
    const files::Scratch* rows = nullptr;
    std::uint64_t rows_size = 0;  // deflated
    std::uint64_t size = 0;       // inflated, the whole part
    std::uint32_t crc = 0;
    std::size_t offset = 0;         // in head
    std::uint64_t rows_offset = 0;  // in rows
    zip_error_t error;
};

zip_int64_t read_sheet_source(SheetSource& source, char* out, zip_uint64_t wanted) {
    const std::size_t from_head =
        std::min<std::size_t>(static_cast<std::size_t>(wanted), source.head.size() - source.offset);
    std::memcpy(out, source.head.data() + source.offset, from_head);
    source.offset += from_head;
    const std::optional<std::size_t> got =
        source.rows->read_at(source.rows_offset, out + from_head, static_cast<std::size_t>(wanted - from_head));
    if (!got) {
        zip_error_set(&source.error, ZIP_ER_READ, 0);
        return -1;
    }
    source.rows_offset += *got;
    return static_cast<zip_int64_t>(from_head + *got);
}

zip_int64_t sheet_source_callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto& source = *static_cast<SheetSource*>(state);
    switch (command) {
        case ZIP_SOURCE_OPEN:
            source.offset = 0;
            source.rows_offset = 0;
            return 0;
        case ZIP_SOURCE_READ: return read_sheet_source(source, static_cast<char*>(data), length);
        case ZIP_SOURCE_CLOSE: return 0;
        case ZIP_SOURCE_STAT: {
            auto* stat = static_cast<zip_stat_t*>(data);
            zip_stat_init(stat);
            stat->size = source.size;
            stat->comp_size = source.head.size() + source.rows_size;
            stat->crc = source.crc;
            stat->comp_method = ZIP_CM_DEFLATE;
            stat->encryption_method = ZIP_EM_NONE;
            stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD |
                           ZIP_STAT_ENCRYPTION_METHOD;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR: return zip_error_to_data(&source.error, data, length);
        case ZIP_SOURCE_FREE:
            // libzip is done with the source: ownership comes back from new_sheet_source.
            std::unique_ptr<SheetSource>(&source).reset();
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default: zip_error_set(&source.error, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
}

// The source of the new sheet part, or null when the rows cannot be deflated or spooled.
zip_source_t* new_sheet_source(RowAppenderState& s, zip_t* out) {
    auto source = std::make_unique<SheetSource>();
    std::string head, tail;
    split_sheet(s.sheet, s.added, head, tail);
    if (!deflate_rows(s, Deflater::End::finish, tail)) return nullptr;
    if (!Deflater().deflate(head, Deflater::End::sync, source->head)) return nullptr;
    source->rows_size = s.spool_bytes;
    source->rows = &*s.spool;
    source->size = head.size() + s.rows_bytes;
    source->crc = crc32_join(crc32_update(0, head.data(), head.size()), s.rows_crc, s.rows_bytes);
    zip_source_t* made = zip_source_function(out, sheet_source_callback, source.get());
    if (made != nullptr) source.release();  // libzip hands it back through ZIP_SOURCE_FREE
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
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(s.source->handle(), index, 0, &stat) != 0) continue;
        // The new sheet keeps the template's time rather than the clock's, so that the same
        // rows always give the same bytes.
        if (replaced) {
            if (stat.valid & ZIP_STAT_MTIME) zip_file_set_mtime(out, static_cast<zip_uint64_t>(added), stat.mtime, 0);
            continue;  // deflated already, and libzip copies it as it comes
        }
        // libzip packs an entry again unless its method is the one asked for, and it asks
        // for deflate by default: a stored entry (a logo, say) must be asked to stay stored.
        if (stat.valid & ZIP_STAT_COMP_METHOD)
            zip_set_file_compression(out, static_cast<zip_uint64_t>(added), stat.comp_method, 0);
    }
    return true;
}

}  // namespace

bool RowAppender::pack(const fs::path& target, Error& error) {
    RowAppenderState& s = *state_;
    if (s.failure) {
        error = s.failure;
        return false;
    }
    files::discard(s.package);
    s.packed_for.clear();
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

    // libzip writes the archive into our own file, held, flushed and renamed into place by
    // files::commit like every output, rather than into a temporary file of its own.
    files::NewFile package = files::create_new(folder, s.package_prefix, ".tmp", files::Mode::binary);
    if (!package.file) {
        s.failure = error = cannot_save(target);
        return false;
    }
    ZipHandle out(open_archive_in(package.file.get()));
    if (!out || !copy_entries(s, out.get()) || zip_close(out.get()) != 0) {
        out.reset();
        files::discard(package);
        s.failure = error = cannot_save(target);
        return false;
    }
    out.release();
    s.package = std::move(package);
    s.packed_for = target;
    return true;
}

bool RowAppender::save(const fs::path& target, Error& error) {
    RowAppenderState& s = *state_;
    // A file marked read-only is not replaced, on every system alike (files::commit).
    if (!s.failure && files::read_only(target)) {
        error = cannot_save(target);
        return false;
    }
    if (s.packed_for != target && !pack(target, error)) return false;
    if (s.failure) {
        error = s.failure;
        return false;
    }
    s.packed_for.clear();
    const bool placed = files::commit(s.package, target);
    s.package = {};
    if (!placed) error = cannot_save(target);
    return placed;
}

}  // namespace xlsx
