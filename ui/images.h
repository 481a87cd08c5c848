// The owner's logo and window icon, carried in the program as base64 text and decoded
// here; no image file is read at run time.
#pragma once

#include <QByteArray>
#include <QIcon>
#include <QPixmap>

namespace ui::images {

// Printed by scripts/make_images.cpp into ui/images.cpp.
extern const char logo_gif_base64[];
extern const char icon64_png_base64[];
extern const char icon32_png_base64[];
extern const char icon24_png_base64[];
extern const char icon16_png_base64[];

// The logo as stored: a GIF of 258 x 106 pixels.
QByteArray logo_gif();
QPixmap logo();

// The window icon: 64, 32, 24 and 16 pixels square, 32 bits per pixel.
QIcon window_icon();

}  // namespace ui::images
