// One-off generator of the program's own images: draws the emblem, encodes the logo as
// GIF (Qt reads GIF but cannot write it, so the encoder is here) and the four icon sizes
// as PNG, and prints ui/images.cpp with all of them as base64 text. Given a folder, it
// also writes there the two files the Windows window program is built with, since GDI
// reads no GIF: logo.bmp (the logo's pixels as a 24-bit bitmap) and fiche28110.ico (the
// four PNG images packed into one icon file).
//
//   g++ -std=c++20 -fPIC scripts/make_images.cpp -o /tmp/make_images $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/make_images ui/win32 > ui/images.cpp
//
// Not part of the build: the programs only carry what it wrote.

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

const QColor darkblue(0, 0, 139);
const QColor darkgreen(0, 100, 0);
const QColor paper(255, 255, 255);
const QColor gold(230, 170, 20);

// The emblem in a square of side `s` at (x, y): a dark blue rounded tile, a white slip
// with three lines, and a green arrow leaving it to the right.
void draw_emblem(QPainter& p, qreal x, qreal y, qreal s) {
    p.save();
    p.translate(x, y);
    p.scale(s / 64.0, s / 64.0);
    p.setPen(Qt::NoPen);
    p.setBrush(darkblue);
    p.drawRoundedRect(QRectF(1, 1, 62, 62), 12, 12);

    QPainterPath slip;
    slip.moveTo(12, 10);
    slip.lineTo(34, 10);
    slip.lineTo(42, 18);
    slip.lineTo(42, 54);
    slip.lineTo(12, 54);
    slip.closeSubpath();
    p.setBrush(paper);
    p.drawPath(slip);
    p.setBrush(gold);
    p.drawPolygon(QPolygonF({QPointF(34, 10), QPointF(42, 18), QPointF(34, 18)}));
    p.setBrush(darkblue);
    for (int i = 0; i < 3; ++i) p.drawRect(QRectF(17, 25 + i * 8, 20, 3.5));

    QPainterPath arrow;
    arrow.moveTo(36, 36);
    arrow.lineTo(48, 36);
    arrow.lineTo(48, 28);
    arrow.lineTo(60, 42);
    arrow.lineTo(48, 56);
    arrow.lineTo(48, 48);
    arrow.lineTo(36, 48);
    arrow.closeSubpath();
    p.setBrush(QColor(0, 160, 0));
    p.setPen(QPen(paper, 2.5));
    p.drawPath(arrow);
    p.restore();
}

QImage icon(int size) {
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    draw_emblem(p, 0, 0, size);
    return img;
}

QImage logo() {
    QImage img(258, 106, QImage::Format_RGB32);
    img.fill(paper);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QPen(darkblue, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1.5, 1.5, 255, 103), 10, 10);
    draw_emblem(p, 11, 13, 80);

    QFont big("Nimbus Roman");
    big.setPixelSize(36);
    big.setBold(true);
    p.setFont(big);
    p.setPen(darkblue);
    p.drawText(QRectF(98, 14, 152, 44), Qt::AlignLeft | Qt::AlignVCenter, "Korvalin");
    p.fillRect(QRectF(100, 60, 146, 2), gold);
    QFont small("Nimbus Sans");
    small.setPixelSize(15);
    small.setBold(true);
    p.setFont(small);
    p.setPen(darkgreen);
    p.drawText(QRectF(100, 66, 150, 26), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8("281.10  Excel \u2192 XML"));
    return img;
}

// A palette for the logo: its few inks, each blended into the paper in 32 steps, so that
// the antialiased edges keep their shades.
QList<QRgb> logo_palette() {
    QList<QRgb> table;
    const QColor inks[] = {darkblue, darkgreen, gold, QColor(0, 160, 0), Qt::black};
    for (const QColor& ink : inks)
        for (int step = 0; step < 32; ++step) {
            const double t = step / 31.0;
            table.push_back(qRgb(int(paper.red() + (ink.red() - paper.red()) * t + 0.5),
                                 int(paper.green() + (ink.green() - paper.green()) * t + 0.5),
                                 int(paper.blue() + (ink.blue() - paper.blue()) * t + 0.5)));
        }
    while (table.size() < 256) table.push_back(qRgb(255, 255, 255));
    return table;
}

// GIF89a with one 256-colour global table and one LZW-compressed image.
std::string encode_gif(const QImage& indexed) {
    std::string out = "GIF89a";
    auto u16 = [&out](int v) {
        out.push_back(char(v & 0xFF));
        out.push_back(char((v >> 8) & 0xFF));
    };
    const int w = indexed.width();
    const int h = indexed.height();
    u16(w);
    u16(h);
    out.push_back(char(0xF7));  // global table, 8-bit colour, 256 entries
    out.push_back(0);           // background index
    out.push_back(0);           // no aspect ratio
    const QList<QRgb> table = indexed.colorTable();
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < table.size() ? table[i] : qRgb(0, 0, 0);
        out.push_back(char(qRed(c)));
        out.push_back(char(qGreen(c)));
        out.push_back(char(qBlue(c)));
    }
    out.push_back(0x2C);
    u16(0);
    u16(0);
    u16(w);
    u16(h);
    out.push_back(0);  // no local table, not interlaced
    out.push_back(8);  // LZW minimum code size

    std::string data;
    unsigned bits = 0;
    int nbits = 0;
    int size = 9;
    auto put_code = [&](int code) {
        bits |= unsigned(code) << nbits;
        nbits += size;
        while (nbits >= 8) {
            data.push_back(char(bits & 0xFF));
            bits >>= 8;
            nbits -= 8;
        }
    };
    const int clear = 256, end = 257;
    std::map<std::pair<int, int>, int> dict;
    int next = 258;
    put_code(clear);
    int prefix = -1;
    for (int y = 0; y < h; ++y) {
        const uchar* row = indexed.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            const int k = row[x];
            if (prefix < 0) {
                prefix = k;
                continue;
            }
            if (auto it = dict.find({prefix, k}); it != dict.end()) {
                prefix = it->second;
                continue;
            }
            put_code(prefix);
            if (next == 4096) {
                put_code(clear);
                dict.clear();
                next = 258;
                size = 9;
            } else {
                dict[{prefix, k}] = next;
                if (next == (1 << size) && size < 12) ++size;
                ++next;
            }
            prefix = k;
        }
    }
    put_code(prefix);
    put_code(end);
    if (nbits > 0) data.push_back(char(bits & 0xFF));

    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - at);
        out.push_back(char(n));
        out.append(data, at, n);
    }
    out.push_back(0);
    out.push_back(0x3B);
    return out;
}

QByteArray png(const QImage& img) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

void put16(std::string& out, unsigned v) { out += {char(v & 0xFF), char(v >> 8 & 0xFF)}; }
void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A bottom-up 24-bit BMP, rows padded to four bytes, pixels in blue-green-red order.
std::string bmp(const QImage& image) {
    const int width = image.width();
    const int height = image.height();
    const std::uint32_t stride = (std::uint32_t(width) * 3 + 3) & ~3u;
    const std::uint32_t size = stride * std::uint32_t(height);
    std::string out = "BM";
    put32(out, 54 + size);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, std::uint32_t(width));
    put32(out, std::uint32_t(height));
    put16(out, 1);
    put16(out, 24);
    for (int i = 0; i < 6; ++i) put32(out, 0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const QRgb c = image.pixel(x, y);
            out += {char(qBlue(c)), char(qGreen(c)), char(qRed(c))};
        }
        out.append(stride - std::uint32_t(width) * 3, '\0');
    }
    return out;
}

// An icon file whose images are the square PNGs themselves (Windows reads PNG icon images
// since Vista), largest first.
std::string ico(const std::vector<QByteArray>& pngs, const std::vector<int>& sides) {
    std::string out;
    put16(out, 0);
    put16(out, 1);
    put16(out, unsigned(pngs.size()));
    std::uint32_t offset = 6 + 16 * std::uint32_t(pngs.size());
    for (std::size_t i = 0; i < pngs.size(); ++i) {
        out += char(sides[i]);
        out += char(sides[i]);
        out += {'\0', '\0'};  // no palette, reserved
        put16(out, 1);        // planes
        put16(out, 32);       // bits per pixel
        put32(out, std::uint32_t(pngs[i].size()));
        put32(out, offset);
        offset += std::uint32_t(pngs[i].size());
    }
    for (const QByteArray& png : pngs) out.append(png.constData(), std::size_t(png.size()));
    return out;
}

bool write_file(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    return file.good();
}

void print_constant(const char* name, const QByteArray& bytes) {
    const QByteArray b64 = bytes.toBase64();
    std::printf("extern const char %s[] =", name);
    for (qsizetype at = 0; at < b64.size(); at += 76)
        std::printf("\n    \"%s\"", b64.mid(at, 76).constData());
    std::printf(";\n\n");
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);

    const QImage indexed =
        logo().convertToFormat(QImage::Format_Indexed8, logo_palette(), Qt::ThresholdDither);
    const std::string gif = encode_gif(indexed);
    const QByteArray gif_bytes(gif.data(), qsizetype(gif.size()));

    // The encoder is ours, so read its output back and insist on the same pixels.
    QImage back;
    if (!back.loadFromData(gif_bytes, "GIF") || back.size() != indexed.size()) {
        std::fprintf(stderr, "make_images: GIF does not read back\n");
        return 1;
    }
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x)
            if (back.pixel(x, y) != indexed.pixel(x, y)) {
                std::fprintf(stderr, "make_images: GIF pixel %d,%d differs\n", x, y);
                return 1;
            }

    std::printf("// The owner's images, kept in the program as base64 text: the logo (GIF, 258 x 106)\n"
                "// and the window icon in four sizes (PNG, 32 bits per pixel). Printed by\n"
                "// scripts/make_images.cpp; redraw there rather than editing the text.\n\n"
                "#include \"ui/images.h\"\n\n"
                "namespace ui::images {\n\n");
    const std::vector<int> sides = {64, 32, 24, 16};
    std::vector<QByteArray> pngs;
    for (int side : sides) pngs.push_back(png(icon(side)));
    print_constant("logo_gif_base64", gif_bytes);
    print_constant("icon64_png_base64", pngs[0]);
    print_constant("icon32_png_base64", pngs[1]);
    print_constant("icon24_png_base64", pngs[2]);
    print_constant("icon16_png_base64", pngs[3]);
    std::printf("}  // namespace ui::images\n");

    if (argc > 1) {
        const std::string folder = argv[1];
        if (!write_file(folder + "/logo.bmp", bmp(indexed)) ||
            !write_file(folder + "/fiche28110.ico", ico(pngs, sides))) {
            std::fprintf(stderr, "make_images: cannot write into %s\n", folder.c_str());
            return 1;
        }
    }
    return 0;
}
