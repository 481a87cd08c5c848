#include "ui/qt/qt_seams.h"

#include <QDate>
#include <QFileDialog>
#include <QMessageBox>
#include <QThread>

#include "files/files.h"
#include "files/platform.h"
#include "ui/start_texts.h"

namespace ui {
namespace {

QString qstring(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString current_drive_root() { return qstring(files::generic_text(files::current_drive_root())); }

}  // namespace

Seams qt_seams(QWidget* owner) {
    Seams seams;
    seams.info_box = [owner](std::string_view title, std::string_view text) {
        QMessageBox::information(owner, qstring(title), qstring(text));
    };
    seams.error_box = [owner](std::string_view title, std::string_view text) {
        QMessageBox::critical(owner, qstring(title), qstring(text));
    };
    seams.today = [] {
        const QDate date = QDate::currentDate();
        return Date{date.year(), date.month(), date.day()};
    };
    seams.pause = [](int seconds) {
        if (seconds > 0) QThread::sleep(static_cast<unsigned long>(seconds));
    };
    return seams;
}

QString choose_input_file(QWidget* parent) {
    QStringList filters;
    for (const start::FileFilter& filter : start::dialog_filters)
        filters << qstring(filter.name) + QStringLiteral(" (") + qstring(filter.pattern) + QStringLiteral(")");
    QString selected = filters.front();
    return QFileDialog::getOpenFileName(parent, qstring(start::dialog_title), current_drive_root(),
                                        filters.join(QStringLiteral(";;")), &selected);
}

}  // namespace ui
