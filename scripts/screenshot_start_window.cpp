// Shows the start window on whatever display is at hand and saves what it looks like, so
// that texts, logo and buttons can be looked at without a desktop. Run by screenshot.sh.
//
//   screenshot_start_window OUT.png [SCREEN.png]
//
// OUT.png holds the window's contents; SCREEN.png, when asked for, the whole screen.

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <filesystem>

#include "ui/qt/start_window.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "gebruik: %s OUT.png [SCREEN.png]\n", argv[0]);
        return 2;
    }
    const QString window_file = QString::fromLocal8Bit(argv[1]);
    const QString screen_file = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    ui::StartWindow window([](const std::filesystem::path&) { return ui::Choice::refused; },
                           [](QWidget*) { return QString(); });
    window.move(40, 40);
    window.show();

    bool saved = false;
    // Give the display a moment to map and paint the window.
    QTimer::singleShot(1000, &window, [&] {
        saved = window.grab().save(window_file);
        if (!screen_file.isEmpty()) saved = window.screen()->grabWindow(0).save(screen_file) && saved;
        window.verlaat();
    });
    application.exec();
    return saved ? 0 : 1;
}
