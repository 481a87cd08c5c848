#include "xlsx/styles.h"

#include <charconv>
#include <cstring>
#include <unordered_map>

#include "xlsx/limits.h"
#include "xlsx/text.h"
#include "xlsx/xml_parser.h"

namespace xlsx {

namespace {

struct IdRange {
    std::uint32_t first;
    std::uint32_t last;
};

constexpr IdRange builtin_date_formats[] = {
    {14, 22},  // m/d/yyyy, d-mmm-yy, ..., h:mm, m/d/yyyy h:mm
    {45, 47},  // mm:ss, [h]:mm:ss, mm:ss.0
};

bool is_date_letter(char c) { return std::strchr("dmyhs", ascii_lower(c)) != nullptr && c != '\0'; }

// [h], [hh], [mm], [ss]...: elapsed time, as opposed to [Red] or [>=100] or [$-413].
bool is_elapsed_time_bracket(std::string_view inside) {
    if (inside.empty()) return false;
    for (const char c : inside)
        if (std::strchr("hms", ascii_lower(c)) == nullptr || c == '\0') return false;
    return true;
}

std::uint32_t number_attribute(const char** attributes, std::string_view name) {
    const char* value = find_attribute(attributes, name);
    std::uint32_t number = 0;
    if (value) std::from_chars(value, value + std::strlen(value), number);
    return number;
}

class StylesHandler : public XmlHandler {
public:
    void attach(XmlParser& parser) { parser_ = &parser; }

    void start(std::string_view name, const char** attributes) override {
        if (name == "numFmts") in_number_formats_ = true;
        else if (name == "cellXfs") in_cell_formats_ = true;
        else if (name == "numFmt" && in_number_formats_) {
            if (custom_.size() >= limits::number_formats)
                return parser_->fail(Damage::too_many_number_formats);
            const char* code = find_attribute(attributes, "formatCode");
            custom_[number_attribute(attributes, "numFmtId")] = code && is_date_format_code(code);
        } else if (name == "xf" && in_cell_formats_) {
            if (format_ids_.size() >= limits::cell_formats)
                return parser_->fail(Damage::too_many_cell_formats);
            format_ids_.push_back(number_attribute(attributes, "numFmtId"));
        }
    }
    void end(std::string_view name) override {
        if (name == "numFmts") in_number_formats_ = false;
        else if (name == "cellXfs") in_cell_formats_ = false;
    }

    // A custom format with a built-in's id replaces the built-in.
    void result(std::vector<bool>& date_styles) const {
        date_styles.clear();
        date_styles.reserve(format_ids_.size());
        for (const std::uint32_t id : format_ids_) {
            const auto custom = custom_.find(id);
            date_styles.push_back(custom != custom_.end() ? custom->second : is_date_format_id(id));
        }
    }

private:
    XmlParser* parser_ = nullptr;
    bool in_number_formats_ = false;
    bool in_cell_formats_ = false;
    std::unordered_map<std::uint32_t, bool> custom_;
    std::vector<std::uint32_t> format_ids_;
};

}  // namespace

bool is_date_format_id(std::uint32_t id) {
    for (const IdRange& range : builtin_date_formats)
        if (id >= range.first && id <= range.last) return true;
    return false;
}

bool is_date_format_code(std::string_view code) {
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"') {
            const std::size_t close = code.find('"', i + 1);
            if (close == std::string_view::npos) return false;
            i = close;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;  // the next character is shown or repeated as it is
        } else if (c == '[') {
            const std::size_t close = code.find(']', i + 1);
            if (close == std::string_view::npos) return false;
            if (is_elapsed_time_bracket(code.substr(i + 1, close - i - 1))) return true;
            i = close;
        } else if (is_date_letter(c)) {
            return true;
        }
    }
    return false;
}

bool read_date_styles(const Package& package, const std::string& part,
                      std::vector<bool>& date_styles, Error& error) {
    StylesHandler handler;
    XmlParser parser(handler, part);
    handler.attach(parser);
    if (!parse_entry(package, part, PartLimits{limits::small_part_bytes, true}, parser, error))
        return false;
    handler.result(date_styles);
    return true;
}

}  // namespace xlsx
