// Turns the stored images into files the resource compiler takes, at build time:
//
//   make_resources OUT_FOLDER
//
// writes OUT_FOLDER/logo.bmp (GDI reads no GIF: the logo decoded into a 24-bit bitmap, any
// transparent pixel on the white of the drawing area) and OUT_FOLDER/fiche28110.ico (the
// four PNG images of the window icon packed into one icon file, as Windows reads them).
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "ui/images.h"

namespace {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // top row first, three bytes per pixel
};

int le16(const std::string& b, std::size_t at) {
    return static_cast<std::uint8_t>(b.at(at)) | static_cast<std::uint8_t>(b.at(at + 1)) << 8;
}

// The first image of a GIF, with its colour table and LZW data; false on anything else.
bool decode_gif(const std::string& gif, Image& image) {
    if (gif.size() < 13 || (gif.compare(0, 6, "GIF87a") != 0 && gif.compare(0, 6, "GIF89a") != 0)) return false;
    std::size_t at = 13;
    std::string palette;
    const auto flags = static_cast<std::uint8_t>(gif[10]);
    if (flags & 0x80) {
        const std::size_t size = 3u << ((flags & 7) + 1);
        palette = gif.substr(at, size);
        at += size;
    }
    int transparent = -1;
    while (at < gif.size() && gif[at] == '!') {  // extensions: keep only the transparent index
        if (static_cast<std::uint8_t>(gif.at(at + 1)) == 0xF9 && (gif.at(at + 3) & 1)) transparent = static_cast<std::uint8_t>(gif.at(at + 6));
        at += 2;
        while (gif.at(at) != 0) at += static_cast<std::uint8_t>(gif[at]) + 1u;
        ++at;
    }
    if (at + 10 > gif.size() || gif[at] != ',') return false;
    image.width = le16(gif, at + 5);
    image.height = le16(gif, at + 7);
    const auto image_flags = static_cast<std::uint8_t>(gif[at + 9]);
    at += 10;
    if (image_flags & 0x80) {
        const std::size_t size = 3u << ((image_flags & 7) + 1);
        palette = gif.substr(at, size);
        at += size;
    }
    const bool interlaced = image_flags & 0x40;
    const int min_size = static_cast<std::uint8_t>(gif.at(at++));
    std::string data;
    while (gif.at(at) != 0) {
        const std::size_t length = static_cast<std::uint8_t>(gif[at]);
        data.append(gif, at + 1, length);
        at += length + 1;
    }

    // LZW: codes of growing width, a clear code and an end code.
    const int clear = 1 << min_size, end = clear + 1;
    std::vector<std::vector<std::uint8_t>> table;
    auto reset = [&] {
        table.assign(static_cast<std::size_t>(clear + 2), {});
        for (int i = 0; i < clear; ++i) table[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i)};
    };
    reset();
    std::vector<std::uint8_t> indices;
    int width = min_size + 1, previous = -1;
    std::uint32_t bits = 0;
    int count = 0;
    for (char byte : data) {
        bits |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(byte)) << count;
        count += 8;
        while (count >= width) {
            const int code = static_cast<int>(bits & ((1u << width) - 1));
            bits >>= width;
            count -= width;
            if (code == clear) {
                reset();
                width = min_size + 1;
                previous = -1;
                continue;
            }
            if (code == end) goto done;
            std::vector<std::uint8_t> entry;
            if (code < static_cast<int>(table.size())) entry = table[static_cast<std::size_t>(code)];
            else if (previous >= 0 && code == static_cast<int>(table.size())) {
                entry = table[static_cast<std::size_t>(previous)];
                entry.push_back(entry.front());
            } else return false;
            indices.insert(indices.end(), entry.begin(), entry.end());
            if (previous >= 0 && table.size() < 4096) {
                std::vector<std::uint8_t> grown = table[static_cast<std::size_t>(previous)];
                grown.push_back(entry.front());
                table.push_back(std::move(grown));
                if (static_cast<int>(table.size()) == (1 << width) && width < 12) ++width;
            }
            previous = code;
        }
    }
done:
    const std::size_t pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    if (indices.size() < pixels) return false;
    // Interlaced rows come in four passes: every 8th from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
    std::vector<int> row_of;
    if (interlaced) {
        for (auto [first, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
            for (int y = first; y < image.height; y += step) row_of.push_back(y);
    } else {
        for (int y = 0; y < image.height; ++y) row_of.push_back(y);
    }
    image.rgb.assign(pixels * 3, 255);
    for (std::size_t i = 0; i < pixels; ++i) {
        const int index = indices[i];
        const std::size_t to = (static_cast<std::size_t>(row_of[i / static_cast<std::size_t>(image.width)]) *
                                    static_cast<std::size_t>(image.width) +
                                i % static_cast<std::size_t>(image.width)) * 3;
        if (index == transparent || static_cast<std::size_t>(index) * 3 + 2 >= palette.size()) continue;
        for (int c = 0; c < 3; ++c) image.rgb[to + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(palette[static_cast<std::size_t>(index) * 3 + static_cast<std::size_t>(c)]);
    }
    return true;
}

void put16(std::string& out, unsigned v) { out += {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A bottom-up 24-bit BMP, rows padded to four bytes, pixels in blue-green-red order.
std::string bmp(const Image& image) {
    const std::uint32_t stride = (static_cast<std::uint32_t>(image.width) * 3 + 3) & ~3u;
    const std::uint32_t size = stride * static_cast<std::uint32_t>(image.height);
    std::string out = "BM";
    put32(out, 54 + size);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(image.width));
    put32(out, static_cast<std::uint32_t>(image.height));
    put16(out, 1);
    put16(out, 24);
    for (int i = 0; i < 6; ++i) put32(out, 0);
    for (int y = image.height - 1; y >= 0; --y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) * 3;
        for (int x = 0; x < image.width; ++x) {
            const std::size_t p = row + static_cast<std::size_t>(x) * 3;
            out += {static_cast<char>(image.rgb[p + 2]), static_cast<char>(image.rgb[p + 1]), static_cast<char>(image.rgb[p])};
        }
        out.append(stride - static_cast<std::uint32_t>(image.width) * 3, '\0');
    }
    return out;
}

// An icon file whose images are the PNGs themselves (Windows reads PNG icon images since
// Vista); the side is taken from each PNG's header.
bool ico(const std::array<std::string, 4>& pngs, std::string& out) {
    out.clear();
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<unsigned>(pngs.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(pngs.size());
    for (const std::string& png : pngs) {
        if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return false;
        const int side = static_cast<std::uint8_t>(png[18]) << 8 | static_cast<std::uint8_t>(png[19]);
        if (side < 1 || side > 256 || png[16] || png[17]) return false;
        out += static_cast<char>(side == 256 ? 0 : side);
        out += static_cast<char>(side == 256 ? 0 : side);
        out += {'\0', '\0'};  // no palette, reserved
        put16(out, 1);        // planes
        put16(out, 32);       // bits per pixel
        put32(out, static_cast<std::uint32_t>(png.size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(png.size());
    }
    for (const std::string& png : pngs) out += png;
    return true;
}

bool write(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file.good();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "gebruik: make_resources UITMAP\n");
        return 2;
    }
    const std::string folder = argv[1];
    Image logo;
    if (!decode_gif(ui::images::logo_gif(), logo) || logo.width != 258 || logo.height != 106) {
        std::fprintf(stderr, "make_resources: het logo is geen GIF van 258 x 106\n");
        return 1;
    }
    std::string icon;
    if (!ico(ui::images::icon_pngs(), icon)) {
        std::fprintf(stderr, "make_resources: het venstericoon is geen reeks PNG beelden\n");
        return 1;
    }
    if (!write(folder + "/logo.bmp", bmp(logo)) || !write(folder + "/fiche28110.ico", icon)) {
        std::fprintf(stderr, "make_resources: kan niet schrijven in %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
