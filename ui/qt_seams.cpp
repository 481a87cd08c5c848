#include "ui/qt_seams.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QThread>

namespace ui {
namespace {

QString qstring(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString current_drive_root() {
#ifdef _WIN32
    // "C:/..." gives "C:/"; a network folder has no drive and falls back to the system's.
    const QString here = QDir::currentPath();
    if (here.size() >= 3 && here[1] == QLatin1Char(':')) return here.left(3);
    return QDir::rootPath();
#else
    return QStringLiteral("/");
#endif
}

}  // namespace

app::Seams qt_seams(QWidget* owner) {
    app::Seams seams;
    seams.info_box = [owner](std::string_view title, std::string_view text) {
        QMessageBox::information(owner, qstring(title), qstring(text));
    };
    seams.error_box = [owner](std::string_view title, std::string_view text) {
        QMessageBox::critical(owner, qstring(title), qstring(text));
    };
    seams.today = [] {
        const QDate date = QDate::currentDate();
        return app::Date{date.year(), date.month(), date.day()};
    };
    seams.pause = [](int seconds) {
        if (seconds > 0) QThread::sleep(static_cast<unsigned long>(seconds));
    };
    return seams;
}

QString choose_input_file(QWidget* parent) {
    const QString xlsx_filter = QStringLiteral("xlsx bestanden (*.xlsx)");
    QString selected = xlsx_filter;
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Kies bestand"), current_drive_root(),
                                        xlsx_filter + QStringLiteral(";;alle bestanden (*.*)"), &selected);
}

}  // namespace ui
