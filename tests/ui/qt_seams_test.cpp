#include "ui/qt/qt_seams.h"

#include <QAbstractButton>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/temp_folder.h"
#include "tests/support/zip_fixture.h"
#include "tests/ui/modal.h"

namespace {

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QWidget* parent = nullptr;
};

// Shows one box through `show`, answers it with OK, and tells what it looked like.
SeenBox seen_box(const std::function<void()>& show) {
    SeenBox seen;
    uitest::when_modal([&seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            modal->close();
            return;
        }
        seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(), box->parentWidget()};
        box->button(QMessageBox::Ok)->click();
    });
    show();
    return seen;
}

TEST(QtSeams, BoxesAreModalOverTheHiddenOwner) {
    QWidget owner;
    const ui::Seams seams = ui::qt_seams(&owner);

    const SeenBox info = seen_box([&] { seams.info_box("Validatie", "Het excel bestand wordt gevalideerd."); });
    EXPECT_EQ(info.title, "Validatie");
    EXPECT_EQ(info.text, "Het excel bestand wordt gevalideerd.");
    EXPECT_EQ(info.icon, QMessageBox::Information);
    EXPECT_EQ(info.buttons, QMessageBox::Ok);
    EXPECT_EQ(info.parent, &owner);

    // Line breaks and non-ASCII text pass unchanged.
    const SeenBox error = seen_box([&] {
        seams.error_box("Fische281.10 en GEN_PRINT bestand \n aangemaakt \n", "C:/data/l\xC3\xB6nen.xml\n\nb");
    });
    EXPECT_EQ(error.title, "Fische281.10 en GEN_PRINT bestand \n aangemaakt \n");
    EXPECT_EQ(error.text, QString::fromUtf8("C:/data/l\xC3\xB6nen.xml\n\nb"));
    EXPECT_EQ(error.icon, QMessageBox::Critical);
    EXPECT_EQ(error.buttons, QMessageBox::Ok);
    EXPECT_FALSE(owner.isVisible());
}

TEST(QtSeams, TodayIsTheLocalDate) {
    const ui::Date today = ui::qt_seams(nullptr).today();
    const QDate now = QDate::currentDate();
    // Around midnight the two readings may straddle a day.
    EXPECT_LE(std::abs(QDate(today.year, today.month, today.day).daysTo(now)), 1);
}

TEST(FileDialog, AsksForOneXlsxFileFromTheRoot) {
    const fixture::TempFolder temp("file_dialog");
    const auto& folder = temp.path();
    fixture::write_file(folder / "lonen.xlsx", "x");
    const QString chosen = QString::fromStdString((folder / "lonen.xlsx").generic_string());
    QWidget parent;

    struct Seen {
        QString title, directory, selected_filter;
        QStringList filters;
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        QWidget* parent = nullptr;
    } seen;
    auto look = [&seen](QFileDialog* dialog) {
        seen = {dialog->windowTitle(), dialog->directory().absolutePath(), dialog->selectedNameFilter(),
                dialog->nameFilters(), dialog->fileMode(), dialog->parentWidget()};
    };

    uitest::when_modal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        look(dialog);
        dialog->reject();
    });
    EXPECT_EQ(ui::choose_input_file(&parent), QString()) << "a cancelled dialog gives an empty text";
    EXPECT_EQ(seen.title, "Kies bestand");
#ifdef _WIN32
    EXPECT_EQ(seen.directory, QDir::currentPath().left(3)) << "the root of the current drive";
#else
    EXPECT_EQ(seen.directory, "/");
#endif
    EXPECT_EQ(seen.filters, QStringList({"xlsx bestanden (*.xlsx)", "alle bestanden (*.*)"}));
    EXPECT_EQ(seen.selected_filter, "xlsx bestanden (*.xlsx)");
    EXPECT_EQ(seen.mode, QFileDialog::ExistingFile);
    EXPECT_EQ(seen.parent, &parent);

    uitest::when_modal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        // Typed as a user would: selectFile leaves a focused name field alone.
        if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) name->setText(chosen);
        static_cast<QDialog*>(dialog)->accept();  // public as a QDialog
        if (dialog->isVisible()) dialog->reject();  // never leave the test waiting
    });
    EXPECT_EQ(ui::choose_input_file(&parent), chosen);
}

}  // namespace
