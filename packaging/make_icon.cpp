// Writes the window icon's 64-pixel image to a file, for the desktop entry:
//
//   make_icon OUT.png
//
// The images live in the program as base64 text (ui/images.cpp); this takes the decoded
// PNG and checks that it is 64 x 64.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "ui/images.h"

namespace {

std::uint32_t big_endian(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "gebruik: make_icon UIT.png\n");
        return 2;
    }
    const std::string png = ui::images::icon_pngs().front();
    const bool is_png = png.size() > 24 && png.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
    if (!is_png || big_endian(png, 16) != 64 || big_endian(png, 20) != 64) {
        std::fprintf(stderr, "make_icon: het venstericoon is geen PNG van 64 x 64\n");
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    return out.good() ? 0 : 1;
}
