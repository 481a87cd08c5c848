// The owner's logo and window icon, carried in the program as base64 text; no image file
// is read at run time. Each toolkit turns the decoded bytes into its own images.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace ui::images {

// Printed by scripts/make_images.cpp into ui/images.cpp.
extern const char logo_gif_base64[];
extern const char icon64_png_base64[];
extern const char icon32_png_base64[];
extern const char icon24_png_base64[];
extern const char icon16_png_base64[];

// The bytes of base64 text; stops at the first "=" or character outside the alphabet.
std::string decode_base64(std::string_view text);

// The logo as stored: a GIF of 258 x 106 pixels.
std::string logo_gif();

// The window icon as stored: PNG images of 64, 32, 24 and 16 pixels square, 32 bits per
// pixel, largest first.
std::array<std::string, 4> icon_pngs();

}  // namespace ui::images
