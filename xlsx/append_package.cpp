#include "xlsx/append_package.h"

#include <expat.h>

#include <cctype>
#include <climits>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

namespace xlsx::append {
namespace {

// Relationship parts and workbook.xml are small; more than this is not a workbook.
constexpr std::uint64_t small_part_cap = 64ull * 1024 * 1024;

std::string_view local_name(std::string_view name) {
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool ends_with(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// One element of a small part, with its attributes as written (prefixes kept).
struct Element {
    std::string local;
    std::vector<std::pair<std::string, std::string>> attributes;

    const std::string* attribute(std::string_view name) const {
        for (const auto& [key, value] : attributes)
            if (key == name) return &value;
        return nullptr;
    }
};

struct ElementCollector {
    XML_Parser parser = nullptr;
    std::string_view wanted;
    std::vector<Element> elements;
    bool doctype = false;
};

void XMLCALL collect_start(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* collector = static_cast<ElementCollector*>(data);
    if (local_name(name) != collector->wanted) return;
    Element element{std::string(local_name(name)), {}};
    for (const XML_Char** a = attributes; a[0] != nullptr; a += 2) element.attributes.emplace_back(a[0], a[1]);
    collector->elements.push_back(std::move(element));
}

void XMLCALL refuse_doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    auto* collector = static_cast<ElementCollector*>(data);
    collector->doctype = true;
    XML_StopParser(collector->parser, XML_FALSE);
}

// Every element called `wanted` (whatever its prefix), in document order.
std::optional<std::vector<Element>> collect_elements(const std::string& xml, std::string_view wanted) {
    struct ParserFree {
        void operator()(XML_Parser p) const noexcept { XML_ParserFree(p); }
    };
    std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
    if (!parser) return std::nullopt;
    ElementCollector collector;
    collector.parser = parser.get();
    collector.wanted = wanted;
    XML_SetUserData(parser.get(), &collector);
    XML_SetStartElementHandler(parser.get(), collect_start);
    XML_SetStartDoctypeDeclHandler(parser.get(), refuse_doctype);
    if (xml.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    const auto status = XML_Parse(parser.get(), xml.data(), static_cast<int>(xml.size()), XML_TRUE);
    if (status != XML_STATUS_OK || collector.doctype) return std::nullopt;
    return std::move(collector.elements);
}

// Relationship targets are URIs: a few writers percent-encode blanks and the like.
std::string percent_decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// The entry name a relationship target points at, from the folder of the source part
// ("" for the package root, "xl/" for the workbook).
std::string resolve_target(std::string_view source_folder, std::string_view target) {
    std::string joined = target.starts_with('/') ? std::string(target.substr(1))
                                                 : std::string(source_folder) + std::string(target);
    joined = percent_decoded(joined);
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= joined.size()) {
        std::size_t slash = joined.find('/', start);
        if (slash == std::string::npos) slash = joined.size();
        const std::string segment = joined.substr(start, slash - start);
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = slash + 1;
    }
    std::string name;
    for (const std::string& segment : segments) {
        if (!name.empty()) name.push_back('/');
        name += segment;
    }
    return name;
}

std::string folder_of(std::string_view part) {
    const std::size_t slash = part.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

std::string relationships_of(std::string_view part) {
    const std::size_t slash = part.rfind('/');
    const std::string_view file = slash == std::string_view::npos ? part : part.substr(slash + 1);
    return folder_of(part) + "_rels/" + std::string(file) + ".rels";
}

bool read_small_part(zip_t* archive, const std::string& name, std::string& out, std::string& error) {
    const std::optional<zip_uint64_t> index = locate_entry(archive, name);
    if (!index) {
        error = damaged_template("onderdeel \"" + name + "\" ontbreekt");
        return false;
    }
    return read_entry(archive, *index, small_part_cap, out, error);
}

}  // namespace

std::string zip_path(const std::filesystem::path& path) {
#ifdef _WIN32
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
#else
    return path.string();
#endif
}

std::string display_path(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

FileHandle open_file(const std::filesystem::path& path, const char* mode) {
#ifdef _WIN32
    std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
    return FileHandle(_wfopen(path.c_str(), wide_mode.c_str()));
#else
    return FileHandle(std::fopen(path.c_str(), mode));
#endif
}

std::filesystem::path unique_path(const std::filesystem::path& folder, std::string_view prefix,
                                  std::string_view suffix) {
    static std::mt19937_64 generator{std::random_device{}()};
    static constexpr char hex[] = "0123456789abcdef";
    for (;;) {
        std::uint64_t bits = generator();
        std::string name(prefix);
        for (int i = 0; i < 16; ++i, bits >>= 4) name.push_back(hex[bits & 0xF]);
        name.append(suffix);
        std::filesystem::path candidate = folder / name;
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec) && !ec) return candidate;
        if (ec) return candidate;  // the folder is unreadable: the caller's open will say so
    }
}

ZipHandle open_package(const std::filesystem::path& path, std::string& error) {
    int code = 0;
    ZipHandle archive(zip_open(zip_path(path).c_str(), ZIP_RDONLY, &code));
    if (!archive) {
        if (code == ZIP_ER_NOENT || code == ZIP_ER_OPEN || code == ZIP_ER_READ)
            error = "Kan het printsjabloon niet openen: " + display_path(path);
        else
            error = "Het printsjabloon is geen geldig Excel-bestand (.xlsx): " + display_path(path);
    }
    return archive;
}

std::optional<zip_uint64_t> locate_entry(zip_t* archive, const std::string& name) {
    const zip_int64_t exact = zip_name_locate(archive, name.c_str(), 0);
    if (exact >= 0) return static_cast<zip_uint64_t>(exact);
    const zip_int64_t loose = zip_name_locate(archive, name.c_str(), ZIP_FL_NOCASE);
    if (loose >= 0) return static_cast<zip_uint64_t>(loose);
    return std::nullopt;
}

bool read_entry(zip_t* archive, zip_uint64_t index, std::uint64_t cap, std::string& out,
                std::string& error) {
    const char* raw_name = zip_get_name(archive, index, 0);
    const std::string name = raw_name ? raw_name : "?";
    struct FileClose {
        void operator()(zip_file_t* file) const noexcept { zip_fclose(file); }
    };
    std::unique_ptr<zip_file_t, FileClose> file(zip_fopen_index(archive, index, 0));
    if (!file) {
        error = damaged_template("onderdeel \"" + name + "\" kan niet gelezen worden");
        return false;
    }
    out.clear();
    // The stored size is a hint only: the read itself enforces the cap.
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) && stat.size <= cap)
        out.reserve(static_cast<std::size_t>(stat.size));
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            error = damaged_template("onderdeel \"" + name + "\" kan niet gelezen worden");
            return false;
        }
        if (got == 0) break;
        if (out.size() + static_cast<std::uint64_t>(got) > cap) {
            error = damaged_template("onderdeel \"" + name + "\" is te groot");
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

std::optional<std::string> first_worksheet_part(zip_t* archive, std::string& error) {
    std::string xml;
    if (!read_small_part(archive, "_rels/.rels", xml, error)) return std::nullopt;
    const auto package_rels = collect_elements(xml, "Relationship");
    if (!package_rels) {
        error = damaged_template("onderdeel \"_rels/.rels\" is geen geldige XML");
        return std::nullopt;
    }
    std::string workbook_part;
    for (const Element& rel : *package_rels) {
        const std::string* type = rel.attribute("Type");
        const std::string* target = rel.attribute("Target");
        if (type && target && ends_with(*type, "/officeDocument")) {
            workbook_part = resolve_target("", *target);
            break;
        }
    }
    if (workbook_part.empty()) {
        error = damaged_template("het werkboek zelf ontbreekt");
        return std::nullopt;
    }

    if (!read_small_part(archive, workbook_part, xml, error)) return std::nullopt;
    const auto sheets = collect_elements(xml, "sheet");
    if (!sheets) {
        error = damaged_template("onderdeel \"" + workbook_part + "\" is geen geldige XML");
        return std::nullopt;
    }

    const std::string rels_part = relationships_of(workbook_part);
    if (!read_small_part(archive, rels_part, xml, error)) return std::nullopt;
    const auto workbook_rels = collect_elements(xml, "Relationship");
    if (!workbook_rels) {
        error = damaged_template("onderdeel \"" + rels_part + "\" is geen geldige XML");
        return std::nullopt;
    }

    // The first <sheet> that is a worksheet: a chart sheet in front is passed over.
    for (const Element& sheet : *sheets) {
        const std::string* id = nullptr;
        for (const auto& [key, value] : sheet.attributes)
            if (key.find(':') != std::string::npos && local_name(key) == "id") id = &value;
        if (id == nullptr) continue;
        for (const Element& rel : *workbook_rels) {
            const std::string* rel_id = rel.attribute("Id");
            const std::string* type = rel.attribute("Type");
            const std::string* target = rel.attribute("Target");
            if (!rel_id || *rel_id != *id || !type || !target) continue;
            if (!ends_with(*type, "/worksheet")) break;
            std::string part = resolve_target(folder_of(workbook_part), *target);
            if (const auto index = locate_entry(archive, part)) {
                const char* stored = zip_get_name(archive, *index, 0);
                if (stored) part = stored;
                return part;
            }
            error = damaged_template("onderdeel \"" + part + "\" ontbreekt");
            return std::nullopt;
        }
    }
    error = damaged_template("het heeft geen werkblad");
    return std::nullopt;
}

std::string damaged_template(std::string_view what) {
    return "Het printsjabloon is beschadigd: " + std::string(what) + ".";
}

}  // namespace xlsx::append
