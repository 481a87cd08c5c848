#include "ui/qt/start_window.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/choice.h"
#include "app/run.h"
#include "fiche_version.h"
#include "files/files.h"
#include "settings/debug_log.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zip_fixture.h"
#include "ui/images.h"
#include "ui/qt/images.h"

namespace {

namespace fs = std::filesystem;

using Box = std::pair<std::string, std::string>;  // title, text

// Seams that note every box instead of showing it.
struct Recorder {
    std::vector<Box> boxes;
    ui::Seams seams() {
        ui::Seams s;
        s.info_box = [this](std::string_view title, std::string_view text) {
            boxes.emplace_back(std::string(title), std::string(text));
        };
        s.error_box = s.info_box;
        s.today = [] { return ui::Date{2024, 1, 5}; };
        s.pause = [](int) {};
        return s;
    }
};

// The window program's own wiring: the chosen file goes into the run state and is vetted.
ui::VetChoice vetting(app::RunState& state, const ui::Seams& seams) {
    return [&state, seams](const fs::path& chosen) {
        state.filename = chosen;
        return app::check_choice(state, seams);
    };
}

QPushButton* button(QWidget& window, const QString& prefix) {
    for (auto* b : window.findChildren<QPushButton*>())
        if (b->text().startsWith(prefix)) return b;
    return nullptr;
}

TEST(StartWindow, LooksAsDesigned) {
    app::RunState state;
    Recorder recorder;
    ui::StartWindow window(vetting(state, recorder.seams()), [](QWidget*) { return QString(); });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(window.windowTitle(), "Korvalin Excel -> XML");
    EXPECT_EQ(window.windowType(), Qt::Tool);
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "the window must not be resizable";
    EXPECT_EQ(window.size(), window.minimumSize());
    const auto icon_sizes = window.windowIcon().availableSizes();
    for (int side : {64, 32, 24, 16}) EXPECT_TRUE(icon_sizes.contains(QSize(side, side))) << side;

    auto* view = window.findChild<QGraphicsView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->geometry(), QRect(0, 0, 660, 350)) << "the drawing area sits at the top";
    QGraphicsScene* scene = view->scene();
    EXPECT_EQ(view->mapFromScene(QPointF(0, 0)), QPoint(0, 0)) << "scene and area share their origin";

    struct Expected {
        int x, y;
        QString text;
    };
    const Expected texts[] = {
        {140, 150, "Korvalin Excel -> XML"},
        {276, 180, "Stap 1: Maak je Excel input bestand op basis van Fiche28110_template.xlsx aan."},
        {242, 210, "Stap 2: Via knop 'Open Excel bestand', kies het aangemaakte bestand."},
        {315, 240, "Stap 3: Check van het excel bestand en indien ok, aanmaken XML en GEN_PRINT bestand "},
        {310, 270, "Stap 4: Maak het BOW bestand aan en Merge nadien GEN_PRINT volgens de handleiding "},
        {220, 310, "Bij vragen contacteer "},
    };
    std::vector<QGraphicsSimpleTextItem*> items;
    for (auto* item : scene->items(Qt::AscendingOrder))
        if (auto* text = qgraphicsitem_cast<QGraphicsSimpleTextItem*>(item)) items.push_back(text);
    ASSERT_EQ(items.size(), 6u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const QGraphicsSimpleTextItem* item = items[i];
        const Expected& want = texts[i];
        SCOPED_TRACE(want.text.toStdString());
        if (i < 5)
            EXPECT_EQ(item->text(), want.text);
        else
            EXPECT_TRUE(item->text().startsWith(want.text) && item->text().size() > want.text.size());
        const QPointF centre = item->sceneBoundingRect().center();
        EXPECT_NEAR(centre.x(), want.x, 1.0);
        EXPECT_NEAR(centre.y(), want.y, 1.0);
        EXPECT_GE(item->sceneBoundingRect().left(), 0.0) << "text runs off the area";
        EXPECT_LE(item->sceneBoundingRect().right(), 660.0) << "text runs off the area";
        EXPECT_EQ(item->brush().color(), QColor(0, 0, 139));
        EXPECT_EQ(item->font().family(), "Times");
        EXPECT_EQ(item->font().pointSize(), 11);
        EXPECT_TRUE(item->font().bold());
    }

    QGraphicsPixmapItem* logo = nullptr;
    for (auto* item : scene->items())
        if (auto* pixmap = qgraphicsitem_cast<QGraphicsPixmapItem*>(item)) logo = pixmap;
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->pos(), QPointF(10, 10));
    EXPECT_EQ(logo->pixmap().size(), QSize(258, 106));
    EXPECT_EQ(scene->items(Qt::DescendingOrder).front(), logo) << "the logo lies above the texts";

    auto* open = button(window, "Open Excel bestand");
    auto* leave = button(window, "Verlaten");
    auto* notice = button(window, QString::fromUtf8("\xC2\xA9"));
    ASSERT_TRUE(open && leave && notice);
    EXPECT_EQ(window.findChildren<QPushButton*>().size(), 3);
    EXPECT_EQ(open->palette().color(QPalette::ButtonText), QColor(0, 100, 0));
    EXPECT_EQ(leave->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
    EXPECT_TRUE(notice->text().endsWith(fiche_version));

    // One strip below the area: open at the left edge, leave next to it, the notice at the right.
    for (auto* b : {open, leave, notice}) EXPECT_GE(b->y(), 350) << b->text().toStdString();
    EXPECT_EQ(open->x(), 0);
    EXPECT_EQ(leave->x(), open->geometry().right() + 1);
    EXPECT_EQ(notice->geometry().right(), window.width() - 1);
    EXPECT_GT(open->width(), leave->width()) << "16 characters against 6";
    for (auto* b : {open, leave}) {
        const int text_width = b->fontMetrics().horizontalAdvance(b->text());
        EXPECT_LE(text_width, b->width()) << b->text().toStdString() << " is cut off";
    }
}

TEST(StartWindow, ImagesAreTheStoredOnes) {
    const std::string gif = ui::images::logo_gif();
    EXPECT_TRUE(gif.starts_with("GIF89a") || gif.starts_with("GIF87a"));
    QImage logo;
    ASSERT_TRUE(logo.loadFromData(QByteArray::fromStdString(gif), "GIF"));
    EXPECT_EQ(logo.size(), QSize(258, 106));

    const QIcon icon = ui::images::window_icon();
    for (int side : {64, 32, 24, 16}) {
        const QImage image = icon.pixmap(QSize(side, side)).toImage();
        EXPECT_EQ(image.size(), QSize(side, side));
        EXPECT_EQ(image.depth(), 32) << side;
        EXPECT_TRUE(image.hasAlphaChannel()) << side;
    }
}

// GDI reads no GIF, so the Windows window program is built with a bitmap and an icon file
// that scripts/make_images.cpp wrote beside its code: they must show the stored logo and
// carry the stored icon images, byte for byte.
TEST(StartWindow, WindowsResourcesHoldTheStoredImages) {
    const fs::path folder = fs::path(FICHE_SOURCE_DIR) / "ui" / "win32";
    QImage gif, bmp;
    ASSERT_TRUE(gif.loadFromData(QByteArray::fromStdString(ui::images::logo_gif()), "GIF"));
    ASSERT_TRUE(bmp.load(QString::fromStdString((folder / "logo.bmp").string()), "BMP")) << "no logo.bmp";
    ASSERT_EQ(bmp.size(), gif.size());
    EXPECT_TRUE(bmp.convertToFormat(QImage::Format_RGB32) == gif.convertToFormat(QImage::Format_RGB32))
        << "logo.bmp shows other pixels than the stored logo";

    std::ifstream in(folder / "fiche28110.ico", std::ios::binary);
    const std::string ico((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::array<std::string, 4> pngs = ui::images::icon_pngs();
    ASSERT_GE(ico.size(), 6 + 16 * pngs.size()) << "no fiche28110.ico";
    const auto number = [&ico](std::size_t at, int bytes) {
        std::uint32_t value = 0;
        for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(ico[at + i]);
        return value;
    };
    EXPECT_EQ(number(2, 2), 1u) << "an icon file";
    ASSERT_EQ(number(4, 2), pngs.size());
    const int sides[] = {64, 32, 24, 16};
    for (std::size_t i = 0; i < pngs.size(); ++i) {
        const std::size_t entry = 6 + 16 * i;
        EXPECT_EQ(number(entry, 1), static_cast<std::uint32_t>(sides[i])) << i;
        const std::uint32_t size = number(entry + 8, 4);
        const std::uint32_t offset = number(entry + 12, 4);
        ASSERT_LE(std::uint64_t{offset} + size, ico.size()) << i;
        EXPECT_TRUE(ico.compare(offset, size, pngs[i]) == 0) << "icon image " << i << " is not the stored PNG";
    }
}

// A folder to choose from, removed afterwards; the log is closed so that no test inherits one.
class Choosing : public testing::Test {
protected:
    void SetUp() override {
        settings::close_debug_log();
        base = QString::fromStdString(folder.generic_string());
    }
    void TearDown() override { settings::close_debug_log(); }
    const fixture::TempFolder temp{"start_window"};
    const fs::path& folder = temp.path();
    QString base;
};

struct ChoiceCase {
    const char* name;
    const char* chosen;  // file name in the folder; "" for a cancelled dialog
    bool with_template;
    const char* box_title;  // "" when no box is expected
    ui::WindowOutcome outcome;
};

TEST_F(Choosing, OpenButtonVetsTheChoice) {
    const ChoiceCase cases[] = {
        {"cancelled", "", true, "Lege bestandsnaam", ui::WindowOutcome::open},
        {"upper-case extension", "lonen.XLSX", true, "Verkeerd bestand", ui::WindowOutcome::open},
        {"no extension", "lonen", true, "Verkeerd bestand", ui::WindowOutcome::open},
        {"no print template", "lonen.xlsx", false, "Programma stopt wegens verschillende bestandslokatie",
         ui::WindowOutcome::left},
        {"accepted xlsx", "lonen.xlsx", true, "", ui::WindowOutcome::accepted},
        {"accepted xls", "lonen.xls", true, "", ui::WindowOutcome::accepted},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(folder / "28110_GEN_PRINT.xlsx");
        if (c.with_template) fixture::write_file(folder / "28110_GEN_PRINT.xlsx", "sjabloon");
        const QString answer = *c.chosen ? base + "/" + c.chosen : QString();

        app::RunState state;
        Recorder recorder;
        int dialogs = 0;
        QWidget* dialog_parent = nullptr;
        ui::StartWindow window(vetting(state, recorder.seams()), [&](QWidget* parent) {
            ++dialogs;
            dialog_parent = parent;
            return answer;
        });
        window.show();
        QTest::mouseClick(button(window, "Open Excel bestand"), Qt::LeftButton);

        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(dialog_parent, &window) << "the dialog is modal over the start window";
        EXPECT_EQ(state.filename, files::from_text(answer.toStdString()));
        EXPECT_EQ(window.outcome(), c.outcome);
        EXPECT_EQ(window.isVisible(), c.outcome == ui::WindowOutcome::open);
        if (*c.box_title) {
            ASSERT_EQ(recorder.boxes.size(), 1u);
            EXPECT_EQ(recorder.boxes[0].first, c.box_title);
        } else {
            EXPECT_TRUE(recorder.boxes.empty());
        }
    }
}

TEST_F(Choosing, BoxTextsOfTheChoice) {
    app::RunState state;
    Recorder recorder;
    QString answer;
    ui::StartWindow window(vetting(state, recorder.seams()), [&](QWidget*) { return answer; });
    window.show();

    window.callback();
    answer = base + "/lonen.xlsx";
    window.callback();
    ASSERT_EQ(recorder.boxes.size(), 2u);
    EXPECT_EQ(recorder.boxes[0], Box("Lege bestandsnaam", "Geen excel bestand gekozen"));
    EXPECT_EQ(recorder.boxes[1].second, "Het bestand 28110_GEN_PRINT.xlsx moet in dezelfde folder staan als het " +
                                            answer.toStdString() + " bestand");
}

TEST_F(Choosing, RefusedChoiceCanBeFollowedByAnother) {
    fixture::write_file(folder / "28110_GEN_PRINT.xlsx", "sjabloon");
    app::RunState state;
    Recorder recorder;
    QStringList answers = {base + "/lonen.XLSX", QString(), base + "/lonen.xlsx"};
    ui::StartWindow window(vetting(state, recorder.seams()), [&](QWidget*) { return answers.takeFirst(); });
    window.show();
    auto* open = button(window, "Open Excel bestand");
    for (int click = 0; click < 3; ++click) QTest::mouseClick(open, Qt::LeftButton);

    ASSERT_EQ(recorder.boxes.size(), 2u);
    EXPECT_EQ(recorder.boxes[0].first, "Verkeerd bestand");
    EXPECT_EQ(recorder.boxes[1].first, "Lege bestandsnaam");
    EXPECT_EQ(window.outcome(), ui::WindowOutcome::accepted);
    EXPECT_EQ(state.filename, files::from_text((base + "/lonen.xlsx").toStdString()));
}

TEST_F(Choosing, SettingsFileIsReadAndABadOneKeepsTheWindowOpen) {
    fixture::write_file(folder / "28110_GEN_PRINT.xlsx", "sjabloon");
    fixture::write_file(folder / "Fiche28110.ini", "[loglevel]\nlevel = DEBUG\n");
    app::RunState state;
    Recorder recorder;
    ui::StartWindow window(vetting(state, recorder.seams()), [&](QWidget*) { return base + "/lonen.xlsx"; });
    window.show();

    window.callback();
    EXPECT_EQ(window.outcome(), ui::WindowOutcome::open);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(state.loglevel, "");

    fixture::write_file(folder / "Fiche28110.ini", "[LOGLEVEL]\nLevel = DEBUG\n");
    window.callback();
    EXPECT_EQ(window.outcome(), ui::WindowOutcome::accepted);
    EXPECT_EQ(state.loglevel, "DEBUG");
    EXPECT_TRUE(fs::exists(folder / "Fiche28110_log.txt"));
    EXPECT_TRUE(settings::debug_enabled());
}

TEST(StartWindow, LeavingAndTheNoticeButton) {
    struct Case {
        const char* name;
        std::function<void(ui::StartWindow&)> act;
        ui::WindowOutcome outcome;
    };
    const Case cases[] = {
        {"Verlaten", [](ui::StartWindow& w) { QTest::mouseClick(button(w, "Verlaten"), Qt::LeftButton); },
         ui::WindowOutcome::left},
        {"close box", [](ui::StartWindow& w) { w.close(); }, ui::WindowOutcome::left},
        {"notice button",
         [](ui::StartWindow& w) { QTest::mouseClick(button(w, QString::fromUtf8("\xC2\xA9")), Qt::LeftButton); },
         ui::WindowOutcome::open},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::RunState state;
        Recorder recorder;
        int dialogs = 0;
        ui::StartWindow window(vetting(state, recorder.seams()), [&](QWidget*) {
            ++dialogs;
            return QString();
        });
        window.show();
        c.act(window);
        EXPECT_EQ(window.outcome(), c.outcome);
        EXPECT_EQ(window.isVisible(), c.outcome == ui::WindowOutcome::open);
        EXPECT_EQ(dialogs, 0);
        EXPECT_TRUE(recorder.boxes.empty());
        EXPECT_TRUE(state.filename.empty());
    }
}

// The window is a tool window, whose closing alone would not end the event loop: every
// way out must end it.
TEST_F(Choosing, EveryWayOutEndsTheEventLoop) {
    fixture::write_file(folder / "28110_GEN_PRINT.xlsx", "sjabloon");
    struct Case {
        const char* name;
        const char* chosen;
        std::function<void(ui::StartWindow&)> act;
        ui::WindowOutcome outcome;
    };
    const Case cases[] = {
        {"Verlaten", "", [](ui::StartWindow& w) { button(w, "Verlaten")->click(); }, ui::WindowOutcome::left},
        {"close box", "", [](ui::StartWindow& w) { w.close(); }, ui::WindowOutcome::left},
        {"accepted", "lonen.xlsx", [](ui::StartWindow& w) { button(w, "Open Excel bestand")->click(); },
         ui::WindowOutcome::accepted},
        {"no print template", "elders/lonen.xlsx",
         [](ui::StartWindow& w) { button(w, "Open Excel bestand")->click(); }, ui::WindowOutcome::left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::RunState state;
        Recorder recorder;
        const QString answer = base + "/" + c.chosen;
        ui::StartWindow window(vetting(state, recorder.seams()), [&](QWidget*) { return answer; });
        window.show();
        QTimer::singleShot(0, &window, [&] { c.act(window); });
        QTimer::singleShot(3000, &window, [] { QCoreApplication::exit(99); });  // a guard only
        EXPECT_EQ(QCoreApplication::exec(), 0);
        EXPECT_EQ(window.outcome(), c.outcome);
        EXPECT_FALSE(window.isVisible());
    }
}

}  // namespace
