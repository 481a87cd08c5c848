#include "xlsx/sheet_scanner.h"

#include <array>
#include <cstdint>

#include "xlsx/text.h"

namespace xlsx {
namespace {

constexpr std::string_view xml_namespace = "http://www.w3.org/XML/1998/namespace";

// What a byte of character data asks of the scanner.
enum Kind : std::uint8_t { plain, less, amp, bracket, cr, multibyte, refused };

constexpr std::array<Kind, 256> content_kinds = [] {
    std::array<Kind, 256> kinds{};
    for (int c = 0; c < 256; ++c) {
        if (c >= 0x80) kinds[c] = multibyte;
        else if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') kinds[c] = refused;  // not an XML character
        else kinds[c] = plain;
    }
    kinds['<'] = less;
    kinds['&'] = amp;
    kinds[']'] = bracket;  // "]]>" may not appear in text
    kinds['\r'] = cr;      // line ends are normalised to "\n"
    return kinds;
}();

// ASCII name characters; a name with any other byte is left to expat.
constexpr std::array<bool, 256> name_starts = [] {
    std::array<bool, 256> starts{};
    for (int c = 'a'; c <= 'z'; ++c) starts[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c) starts[c] = true;
    starts['_'] = true;
    return starts;
}();

constexpr std::array<bool, 256> name_chars = [] {
    std::array<bool, 256> chars = name_starts;
    for (int c = '0'; c <= '9'; ++c) chars[c] = true;
    chars['-'] = true;
    chars['.'] = true;
    return chars;
}();

// Bytes an attribute value holds as they are; the quotes, "<", "&", control characters
// and UTF-8 are looked at one by one.
constexpr std::array<bool, 256> value_plain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\'' && c != '<' && c != '&';
    return plain;
}();

std::uint8_t byte(std::string_view bytes, std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); }

enum class Check { ok, incomplete, refused };

// The UTF-8 sequence at `at` (a byte >= 0x80): a character XML allows, or not. Overlong
// forms, surrogates, values past U+10FFFF and U+FFFE/U+FFFF are refused, as expat does.
Check utf8_character(std::string_view bytes, std::size_t at, std::size_t& length) {
    const std::uint8_t lead = byte(bytes, at);
    std::uint8_t low = 0x80, high = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead == 0xE0) length = 3, low = 0xA0;
    else if (lead == 0xED) length = 3, high = 0x9F;
    else if (lead >= 0xE1 && lead <= 0xEF) length = 3;
    else if (lead == 0xF0) length = 4, low = 0x90;
    else if (lead == 0xF4) length = 4, high = 0x8F;
    else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
    else return Check::refused;
    if (at + length > bytes.size()) return Check::incomplete;
    if (byte(bytes, at + 1) < low || byte(bytes, at + 1) > high) return Check::refused;
    for (std::size_t i = 2; i < length; ++i)
        if ((byte(bytes, at + i) & 0xC0) != 0x80) return Check::refused;
    if (lead == 0xEF && byte(bytes, at + 1) == 0xBF && byte(bytes, at + 2) >= 0xBE) return Check::refused;
    return Check::ok;
}

// Names in a sheet are a few bytes long: a loop compares them faster than a call to memcmp.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

bool xml_character(std::uint32_t code) {
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// A name "local" or "prefix:local" at `at`, made of ASCII name characters.
Check read_name(std::string_view bytes, std::size_t& at, std::string_view& prefix, std::string_view& local) {
    const std::size_t begin = at;
    if (at >= bytes.size()) return Check::incomplete;
    if (!name_starts[byte(bytes, at)]) return Check::refused;
    ++at;
    while (at < bytes.size() && name_chars[byte(bytes, at)]) ++at;
    std::size_t colon = std::string_view::npos;
    if (at < bytes.size() && bytes[at] == ':') {
        colon = at++;
        if (at < bytes.size() && !name_starts[byte(bytes, at)]) return Check::refused;
        while (at < bytes.size() && name_chars[byte(bytes, at)]) ++at;
        if (at < bytes.size() && bytes[at] == ':') return Check::refused;
    }
    if (at >= bytes.size()) return Check::incomplete;
    if (byte(bytes, at) >= 0x80) return Check::refused;
    if (colon == std::string_view::npos) {
        prefix = {};
        local = bytes.substr(begin, at - begin);
    } else {
        prefix = bytes.substr(begin, colon - begin);
        local = bytes.substr(colon + 1, at - colon - 1);
    }
    return Check::ok;
}

}  // namespace

SheetScanner::SheetScanner(XmlHandler& handler, const bool& pause, std::string sheet_data_name,
                           const std::vector<Namespace>& namespaces, int depth_left)
    : handler_(handler),
      pause_(pause),
      sheet_data_name_(std::move(sheet_data_name)),
      namespaces_(namespaces),
      depth_left_(depth_left) {
    namespaces_.push_back({"xml", std::string(xml_namespace)});
}

SheetScanner::Step SheetScanner::scan(char* writable, std::size_t size, bool last, std::size_t& used) {
    const std::string_view bytes(writable, size);
    std::size_t at = 0;
    for (;;) {
        used = at;
        if (pause_) return Step::paused;
        if (at >= bytes.size()) return last ? Step::unsupported : Step::more_input;
        Token token;
        if (bytes[at] != '<') {
            token = text(bytes, at, last);
        } else if (at + 1 >= bytes.size()) {
            token = Token::incomplete;
        } else if (bytes[at + 1] == '/') {
            bool sheet_data_end = false;
            token = end_tag(bytes, at, sheet_data_end);
            if (sheet_data_end) {
                used = at;
                return Step::sheet_data_end;
            }
        } else if (bytes[at + 1] == '!' || bytes[at + 1] == '?') {
            token = Token::unsupported;  // comment, CDATA, processing instruction
        } else {
            token = start_tag(writable, bytes, at);
        }
        if (token == Token::unsupported) return Step::unsupported;
        if (token == Token::incomplete) {
            used = at;
            return last ? Step::unsupported : Step::more_input;
        }
    }
}

SheetScanner::Token SheetScanner::start_tag(char* writable, std::string_view bytes, std::size_t& at) {
    std::size_t p = at + 1;
    std::string_view prefix, local;
    const Check check = read_name(bytes, p, prefix, local);
    if (check != Check::ok) return check == Check::incomplete ? Token::incomplete : Token::unsupported;
    const std::string_view name = bytes.substr(at + 1, p - at - 1);
    bool empty = false;
    if (const Token token = read_attributes(bytes, p, empty); token != Token::done) return token;
    if (!check_attributes(prefix)) return Token::unsupported;
    at = p;
    deliver_start(writable, bytes, name, local, empty);
    return Token::done;
}

// The attributes up to and past the tag's ">" or "/>", into attributes_; `p` ends after it.
SheetScanner::Token SheetScanner::read_attributes(std::string_view bytes, std::size_t& p, bool& empty) {
    attributes_.clear();
    for (;;) {
        const std::size_t before = p;
        while (p < bytes.size() && is_blank(bytes[p])) ++p;
        if (p >= bytes.size()) return Token::incomplete;
        if (bytes[p] == '>') {
            ++p;
            return Token::done;
        }
        if (bytes[p] == '/') {
            if (p + 1 >= bytes.size()) return Token::incomplete;
            if (bytes[p + 1] != '>') return Token::unsupported;
            p += 2;
            empty = true;
            return Token::done;
        }
        if (p == before) return Token::unsupported;  // attributes are set apart by blanks
        // Read in place: copying a freshly filled Attribute into the list stalls on its stores.
        Attribute& attribute = attributes_.emplace_back();
        Check check = read_name(bytes, p, attribute.prefix, attribute.local);
        if (check != Check::ok) return check == Check::incomplete ? Token::incomplete : Token::unsupported;
        // A namespace declaration inside the sheet data changes what prefixes mean.
        if (attribute.prefix == "xmlns" || (attribute.prefix.empty() && attribute.local == "xmlns"))
            return Token::unsupported;
        while (p < bytes.size() && is_blank(bytes[p])) ++p;
        if (p >= bytes.size()) return Token::incomplete;
        if (bytes[p] != '=') return Token::unsupported;
        ++p;
        while (p < bytes.size() && is_blank(bytes[p])) ++p;
        if (p >= bytes.size()) return Token::incomplete;
        const char quote = bytes[p];
        if (quote != '"' && quote != '\'') return Token::unsupported;
        const std::size_t value_begin = ++p;
        for (;;) {
            while (p < bytes.size() && value_plain[byte(bytes, p)]) ++p;
            if (p >= bytes.size()) return Token::incomplete;
            const std::uint8_t c = byte(bytes, p);
            if (c == static_cast<std::uint8_t>(quote)) break;
            if (c == '"' || c == '\'') {
                ++p;
                continue;
            }
            // References and the blanks expat turns into spaces are left to expat.
            if (c < 0x80) return Token::unsupported;
            std::size_t length = 0;
            check = utf8_character(bytes, p, length);
            if (check != Check::ok) return check == Check::incomplete ? Token::incomplete : Token::unsupported;
            p += length;
        }
        attribute.value = bytes.substr(value_begin, p - value_begin);
        ++p;
    }
}

// What expat would refuse in a whole tag: a prefix not bound, two attributes with the same
// namespace and local name, or one element too deep.
bool SheetScanner::check_attributes(std::string_view element_prefix) const {
    std::string_view uri;
    if (!element_prefix.empty() && !bound(element_prefix, uri)) return false;
    if (!attributes_.empty() && !attributes_[0].prefix.empty() && !bound(attributes_[0].prefix, uri)) return false;
    for (std::size_t i = 1; i < attributes_.size(); ++i) {
        std::string_view uri_i;
        if (!attributes_[i].prefix.empty() && !bound(attributes_[i].prefix, uri_i)) return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (!same_name(attributes_[j].local, attributes_[i].local)) continue;
            std::string_view uri_j;
            if (!attributes_[j].prefix.empty()) bound(attributes_[j].prefix, uri_j);
            if (uri_i == uri_j) return false;
        }
    }
    return static_cast<int>(depth_) + 1 <= depth_left_;
}

// Hands the accepted tag to the handler in expat's layout: NUL-terminated name and value
// pairs, then a null pointer. The tag is whole, so the byte after each name ("=" or a
// blank) and each closing quote can become the NUL: nothing reads them again.
void SheetScanner::deliver_start(char* writable, std::string_view bytes, std::string_view name,
                                 std::string_view local, bool empty) {
    attribute_list_.clear();
    for (const Attribute& attribute : attributes_) {
        writable[attribute.local.data() + attribute.local.size() - bytes.data()] = '\0';
        writable[attribute.value.data() + attribute.value.size() - bytes.data()] = '\0';
        attribute_list_.push_back(attribute.local.data());
        attribute_list_.push_back(attribute.value.data());
    }
    attribute_list_.push_back(nullptr);

    if (depth_ == open_.size()) open_.emplace_back();
    open_[depth_++].assign(name);
    handler_.start(local, attribute_list_.data());
    if (empty && !pause_) {
        --depth_;
        handler_.end(local);
    } else if (empty) {
        --depth_;
    }
}

SheetScanner::Token SheetScanner::end_tag(std::string_view bytes, std::size_t& at, bool& sheet_data_end) {
    std::size_t p = at + 2;
    std::string_view prefix, local;
    const Check check = read_name(bytes, p, prefix, local);
    if (check != Check::ok) return check == Check::incomplete ? Token::incomplete : Token::unsupported;
    const std::string_view name = bytes.substr(at + 2, p - at - 2);
    while (p < bytes.size() && is_blank(bytes[p])) ++p;
    if (p >= bytes.size()) return Token::incomplete;
    if (bytes[p] != '>') return Token::unsupported;
    if (depth_ == 0) {
        if (name != sheet_data_name_) return Token::unsupported;
        sheet_data_end = true;
        return Token::done;
    }
    if (!same_name(name, open_[depth_ - 1])) return Token::unsupported;
    --depth_;
    at = p + 1;
    handler_.end(local);
    return Token::done;
}

SheetScanner::Token SheetScanner::text(std::string_view bytes, std::size_t& at, bool last) {
    std::size_t run = at;
    const auto flush = [&] {
        if (at > run) deliver(bytes.substr(run, at - run));
    };
    const auto incomplete = [&] {
        flush();
        return last ? Token::unsupported : Token::incomplete;
    };
    while (at < bytes.size()) {
        const Kind kind = content_kinds[byte(bytes, at)];
        if (kind == plain) {
            ++at;
            continue;
        }
        if (kind == less) break;
        if (kind == multibyte) {
            std::size_t length = 0;
            const Check check = utf8_character(bytes, at, length);
            if (check == Check::incomplete) return incomplete();
            if (check == Check::refused) return Token::unsupported;
            at += length;
            continue;
        }
        if (kind == bracket) {
            if (at + 2 >= bytes.size()) return incomplete();
            if (bytes[at + 1] == ']' && bytes[at + 2] == '>') return Token::unsupported;
            ++at;
            continue;
        }
        if (kind == refused) return Token::unsupported;
        flush();
        if (kind == cr) {
            if (at + 1 >= bytes.size() && !last) return Token::incomplete;
            deliver("\n");
            at += (at + 1 < bytes.size() && bytes[at + 1] == '\n') ? 2 : 1;
        } else {
            const Token token = reference(bytes, at);
            if (token == Token::incomplete && last) return Token::unsupported;
            if (token != Token::done) return token;
        }
        run = at;
    }
    flush();
    return Token::done;
}

SheetScanner::Token SheetScanner::reference(std::string_view bytes, std::size_t& at) {
    // Long enough for any character reference with a few leading zeros.
    constexpr std::size_t longest = 16;
    const std::size_t found = bytes.substr(at + 1, longest).find(';');
    if (found == std::string_view::npos)
        return bytes.size() - at > longest ? Token::unsupported : Token::incomplete;
    const std::size_t end = at + 1 + found;
    const std::string_view name = bytes.substr(at + 1, found);
    struct Predefined {
        std::string_view name, text;
    };
    static constexpr Predefined predefined[] = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}};
    for (const Predefined& entity : predefined) {
        if (name == entity.name) {
            deliver(entity.text);
            at = end + 1;
            return Token::done;
        }
    }
    if (name.size() < 2 || name[0] != '#') return Token::unsupported;  // an entity no DTD declared
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return Token::unsupported;
    std::uint32_t code = 0;
    for (const char c : digits) {
        std::uint32_t digit;
        if (c >= '0' && c <= '9') digit = static_cast<std::uint32_t>(c - '0');
        else if (hex && c >= 'a' && c <= 'f') digit = static_cast<std::uint32_t>(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F') digit = static_cast<std::uint32_t>(c - 'A' + 10);
        else return Token::unsupported;
        code = code * (hex ? 16 : 10) + digit;
        if (code > 0x10FFFF) return Token::unsupported;
    }
    if (!xml_character(code)) return Token::unsupported;
    char encoded[4];
    deliver(std::string_view(encoded, encode_utf8(code, encoded)));
    at = end + 1;
    return Token::done;
}

bool SheetScanner::bound(std::string_view prefix, std::string_view& uri) const {
    for (auto it = namespaces_.rbegin(); it != namespaces_.rend(); ++it) {
        if (it->prefix == prefix) {
            uri = it->uri;
            return !uri.empty();
        }
    }
    return false;
}

void SheetScanner::deliver(std::string_view text) { handler_.text(text); }

}  // namespace xlsx
