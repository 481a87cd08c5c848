#include "xlsx/archive_file.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>

#include "files/files.h"

namespace xlsx {
namespace {

struct ArchiveFile {
    ArchiveFile() { zip_error_init(&error); }
    ~ArchiveFile() { zip_error_fini(&error); }
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    std::FILE* file = nullptr;
    std::uint64_t at = 0;    // the write position
    std::uint64_t size = 0;  // bytes written, the furthest position reached
    zip_error_t error;
};

zip_int64_t fail(ArchiveFile& archive, int code) {
    zip_error_set(&archive.error, code, errno);
    return -1;
}

zip_int64_t archive_file_callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto& archive = *static_cast<ArchiveFile*>(state);
    switch (command) {
        case ZIP_SOURCE_STAT:
            // Nothing to read: the archive is new, as libzip learns from a missing file.
            zip_error_set(&archive.error, ZIP_ER_READ, ENOENT);
            return -1;
        case ZIP_SOURCE_BEGIN_WRITE:
            archive.at = 0;
            archive.size = 0;
            return files::seek(archive.file, 0) ? 0 : fail(archive, ZIP_ER_SEEK);
        case ZIP_SOURCE_WRITE:
            if (std::fwrite(data, 1, static_cast<std::size_t>(length), archive.file) != length)
                return fail(archive, ZIP_ER_WRITE);
            archive.at += length;
            archive.size = std::max(archive.size, archive.at);
            return static_cast<zip_int64_t>(length);
        case ZIP_SOURCE_SEEK_WRITE: {
            const zip_int64_t to =
                zip_source_seek_compute_offset(archive.at, archive.size, data, length, &archive.error);
            if (to < 0) return -1;
            if (!files::seek(archive.file, static_cast<std::uint64_t>(to))) return fail(archive, ZIP_ER_SEEK);
            archive.at = static_cast<std::uint64_t>(to);
            return 0;
        }
        case ZIP_SOURCE_TELL_WRITE: return static_cast<zip_int64_t>(archive.at);
        // The caller flushes the file to the disk and renames it, or removes it.
        case ZIP_SOURCE_COMMIT_WRITE: return std::fflush(archive.file) == 0 ? 0 : fail(archive, ZIP_ER_WRITE);
        case ZIP_SOURCE_ROLLBACK_WRITE:
        case ZIP_SOURCE_REMOVE: return 0;
        case ZIP_SOURCE_ERROR: return zip_error_to_data(&archive.error, data, length);
        case ZIP_SOURCE_FREE:
            std::unique_ptr<ArchiveFile>(&archive).reset();  // ownership comes back from open_archive_in
            return 0;
        case ZIP_SOURCE_SUPPORTS: return ZIP_SOURCE_SUPPORTS_WRITABLE;
        default: zip_error_set(&archive.error, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
}

}  // namespace

zip* open_archive_in(std::FILE* file) {
    auto archive = std::make_unique<ArchiveFile>();
    archive->file = file;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_function_create(archive_file_callback, archive.get(), &error);
    if (source == nullptr) {
        zip_error_fini(&error);
        return nullptr;
    }
    archive.release();  // libzip hands it back through ZIP_SOURCE_FREE
    zip_t* made = zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (made == nullptr) zip_source_free(source);
    zip_error_fini(&error);
    return made;
}

}  // namespace xlsx
