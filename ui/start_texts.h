// The start window as both toolkits draw it: title, drawing area, the six texts, the
// buttons with their colours and widths, and the file dialog's title and filters.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace ui::start {

struct Rgb {
    unsigned char red;
    unsigned char green;
    unsigned char blue;
};

inline constexpr Rgb darkblue{0, 0, 139};
inline constexpr Rgb darkgreen{0, 100, 0};
inline constexpr Rgb red{255, 0, 0};

inline constexpr std::string_view title = "Korvalin Excel -> XML";

// The drawing area at the top of the window, in pixels at 96 dots per inch.
inline constexpr int area_width = 660;
inline constexpr int area_height = 350;

// Every text item: Times, 11 points, bold, dark blue.
inline constexpr std::string_view text_font = "Times";
inline constexpr int text_points = 11;

struct TextItem {
    int x;  // the point the text is centred on, in the drawing area
    int y;
    std::string text;
};

// Top to bottom: the heading, the four steps and the help line.
const std::array<TextItem, 6>& text_items();

// The logo's top-left corner in the drawing area; it lies above the texts.
inline constexpr int logo_x = 10;
inline constexpr int logo_y = 10;

struct Button {
    std::string_view caption;
    Rgb colour;
    int chars;  // width: that many zeros of the button's font, plus its frame
};

// Left to right from the left edge; the notice stands alone at the right edge.
inline constexpr Button open_button{"Open Excel bestand", darkgreen, 16};
inline constexpr Button leave_button{"Verlaten", red, 6};

// The right-hand button: the owner's notice and the version. Clicking it does nothing.
std::string notice_caption();

struct FileFilter {
    std::string_view name;
    std::string_view pattern;
};

// The open-file dialog: one existing file, starting at the root of the current drive,
// the first filter in force.
inline constexpr std::string_view dialog_title = "Kies bestand";
inline constexpr std::array<FileFilter, 2> dialog_filters{{{"xlsx bestanden", "*.xlsx"}, {"alle bestanden", "*.*"}}};

}  // namespace ui::start
