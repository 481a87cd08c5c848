#include "ui/qt/images.h"

#include <QByteArray>
#include <QImage>

#include "ui/images.h"

namespace ui::images {
namespace {

QByteArray bytes(const std::string& data) { return QByteArray(data.data(), static_cast<qsizetype>(data.size())); }

}  // namespace

QPixmap logo() {
    QPixmap pixmap;
    pixmap.loadFromData(bytes(logo_gif()), "GIF");
    return pixmap;
}

QIcon window_icon() {
    QIcon icon;
    for (const std::string& png : icon_pngs()) {
        QImage image;
        image.loadFromData(bytes(png), "PNG");
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace ui::images
