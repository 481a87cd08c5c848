/*
 * Builds small workbook packages for tests and reads single parts back out of them, with plain
 * file and folder helpers beside that. The usual path is to have the XML parts assembled in memory
 * as name and content pairs, let the caller add or change some, and then have libzip pack the list
 * into a file. Nothing is kept between calls. The zip functions and the file writer report failure
 * by throwing std::runtime_error, so a broken fixture stops the test early.
 */
#include "tests/support/zip_fixture.h"

#include <zip.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "files/files.h"

namespace fixture {

void write_zip(const std::filesystem::path& path, const Entries& entries) {
    std::filesystem::remove(path);
    int err = 0;
    zip_t* za = zip_open(files::library_path(path).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za) throw std::runtime_error("zip_open failed");
    for (const auto& [name, content] : entries) {
        // The last argument 0 leaves the buffer with the caller, and libzip reads it only when the
        // archive is closed. The strings in `entries` must therefore stay alive and unchanged
        // until zip_close below.
        zip_source_t* src = zip_source_buffer(za, content.data(), content.size(), 0);
        // With ZIP_FL_OVERWRITE a name that occurs twice in `entries` keeps its last content
        // instead of failing.
        if (!src || zip_file_add(za, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0)
            throw std::runtime_error("zip_file_add failed");
    }
    // The archive is compressed and written to disk here, so a full disk or an unwritable folder
    // shows up at this call, not while entries are added.
    if (zip_close(za) != 0) throw std::runtime_error("zip_close failed");
}

std::string read_zip_entry(const std::filesystem::path& path, const std::string& name) {
    int err = 0;
    zip_t* za = zip_open(files::library_path(path).c_str(), ZIP_RDONLY, &err);
    if (!za) throw std::runtime_error("zip_open failed: " + files::text(path));
    std::string content;
    zip_stat_t stat;
    zip_file_t* file = nullptr;
    if (zip_stat(za, name.c_str(), 0, &stat) == 0 && (file = zip_fopen(za, name.c_str(), 0)) != nullptr) {
        // stat.size is the uncompressed size, so one read should fill the string exactly; an entry
        // of zero bytes passes and gives an empty string.
        content.resize(stat.size);
        const zip_int64_t read = zip_fread(file, content.data(), stat.size);
        zip_fclose(file);
        // From here `file` is only a success flag: a short or failed read sets it to null, so that
        // the throw comes after the archive is closed.
        if (read != static_cast<zip_int64_t>(stat.size)) file = nullptr;
    }
    zip_close(za);
    if (file == nullptr) throw std::runtime_error("no entry " + name + " in " + files::text(path));
    return content;
}

// Three index documents grow side by side with the sheets and must agree on every part: its
// content type, its place in the workbook and its relationship. The XML passed in is inserted
// unescaped, so callers give well-formed markup.
Entries workbook_parts(const std::vector<std::string>& sheet_data, const std::string& shared_strings,
                       const std::string& styles) {
    const std::string ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rel_ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    std::ostringstream types, workbook, rels;
    types << R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
          << R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
          << R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
          << R"(<Default Extension="xml" ContentType="application/xml"/>)"
          << R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)";
    workbook << R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
             << "<workbook xmlns=\"" << ns << "\" xmlns:r=\"" << rel_ns << "\"><sheets>";
    rels << R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
         << R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    Entries entries;
    for (std::size_t i = 0; i < sheet_data.size(); ++i) {
        // Numbering starts at 1: for i = 0 the sheet is "Blad1" with r:id "rId1", whose target
        // "worksheets/sheet1.xml" is relative to xl/ and so reaches the entry
        // xl/worksheets/sheet1.xml.
        const std::string n = std::to_string(i + 1);
        types << "<Override PartName=\"/xl/worksheets/sheet" << n
              << ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        workbook << "<sheet name=\"Blad" << n << "\" sheetId=\"" << n << "\" r:id=\"rId" << n << "\"/>";
        rels << "<Relationship Id=\"rId" << n
             << "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet"
             << n << ".xml\"/>";
        entries.emplace_back("xl/worksheets/sheet" + n + ".xml",
                             R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                             "<worksheet xmlns=\"" + ns + "\"><sheetData>" + sheet_data[i] +
                                 "</sheetData></worksheet>");
    }
    if (!shared_strings.empty()) {
        types << R"(<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>)";
        // The ids rIdS and rIdT have no digits, so they cannot clash with a sheet's rId1, rId2 and
        // so on.
        rels << R"(<Relationship Id="rIdS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)";
        entries.emplace_back("xl/sharedStrings.xml", shared_strings);
    }
    if (!styles.empty()) {
        types << R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)";
        rels << R"(<Relationship Id="rIdT" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)";
        entries.emplace_back("xl/styles.xml", styles);
    }
    types << "</Types>";
    workbook << "</sheets></workbook>";
    rels << "</Relationships>";
    // The index documents can be stored only now, once every optional part is registered and their
    // closing tags are written.
    entries.emplace_back("[Content_Types].xml", types.str());
    entries.emplace_back("_rels/.rels",
                         R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                         R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
                         "</Relationships>");
    entries.emplace_back("xl/workbook.xml", workbook.str());
    entries.emplace_back("xl/_rels/workbook.xml.rels", rels.str());
    return entries;
}

std::filesystem::path fresh_folder(const std::string& name) {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() /
               ("fiche28110-test-" + name + "-" + std::to_string(rd()));
    // Should the random number repeat one of an earlier run, its leftovers are cleared first, so
    // the folder starts empty.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Binary mode keeps line endings as stored. A file that cannot be opened gives an empty string,
// not an exception.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::filesystem::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Closing flushes the buffered bytes, so a late write error is set on the stream before the
    // check.
    out.close();
    // A fixture that was not written would make the test check something else.
    if (!out) throw std::runtime_error("test fixture not written: " + path.string());
}

}  // namespace fixture
