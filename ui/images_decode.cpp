#include "ui/images.h"

#include <QImage>

namespace ui::images {

QByteArray logo_gif() { return QByteArray::fromBase64(QByteArray(logo_gif_base64)); }

QPixmap logo() {
    QPixmap pixmap;
    pixmap.loadFromData(logo_gif(), "GIF");
    return pixmap;
}

QIcon window_icon() {
    QIcon icon;
    for (const char* base64 : {icon64_png_base64, icon32_png_base64, icon24_png_base64, icon16_png_base64}) {
        QImage image;
        image.loadFromData(QByteArray::fromBase64(QByteArray(base64)), "PNG");
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace ui::images
