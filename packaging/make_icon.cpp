// Writes one of the program's own PNG images to a file, for the desktop entry:
//
//   make_icon ui/images.cpp icon64_png_base64 OUT.png
//
// The images live in the program as base64 text (ui/images.cpp); this takes the string
// literals of the named array, decodes them and checks that a 64 x 64 PNG came out.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The characters of the string literals that follow `name` up to the closing ";".
bool base64_text(const std::string& source, const std::string& name, std::string& out) {
    std::size_t at = source.find(name + "[]");
    if (at == std::string::npos) return false;
    const std::size_t end = source.find(';', at);
    if (end == std::string::npos) return false;
    for (at = source.find('"', at); at < end; at = source.find('"', at)) {
        const std::size_t close = source.find('"', at + 1);
        if (close == std::string::npos || close > end) return false;
        out.append(source, at + 1, close - at - 1);
        at = close + 1;
    }
    return !out.empty();
}

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool decode(const std::string& text, std::string& bytes) {
    std::uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        if (c == '=') break;
        const int v = sextet(c);
        if (v < 0) return false;
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<char>((bits >> count) & 0xFF));
        }
    }
    return true;
}

std::uint32_t big_endian(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "gebruik: make_icon BRONBESTAND NAAM UIT.png\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string text, png;
    if (!base64_text(source, argv[2], text) || !decode(text, png)) {
        std::fprintf(stderr, "make_icon: geen base64 tekst %s in %s\n", argv[2], argv[1]);
        return 1;
    }
    const bool is_png = png.size() > 24 && png.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
    if (!is_png || big_endian(png, 16) != 64 || big_endian(png, 20) != 64) {
        std::fprintf(stderr, "make_icon: %s is geen PNG van 64 x 64\n", argv[2]);
        return 1;
    }
    std::ofstream out(argv[3], std::ios::binary);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    return out.good() ? 0 : 1;
}
