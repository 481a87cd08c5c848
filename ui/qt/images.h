// The stored logo and window icon as Qt images.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace ui::images {

QPixmap logo();

// 64, 32, 24 and 16 pixels square, 32 bits per pixel.
QIcon window_icon();

}  // namespace ui::images
