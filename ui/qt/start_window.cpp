#include "ui/qt/start_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include <string>
#include <string_view>

#include "files/files.h"
#include "ui/qt/images.h"
#include "ui/start_texts.h"

namespace ui {
namespace {

QColor colour(start::Rgb rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

QString text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

QGraphicsView* make_drawing_area(QWidget* parent) {
    auto* scene = new QGraphicsScene(0, 0, start::area_width, start::area_height, parent);
    QFont font(text(start::text_font), start::text_points, QFont::Bold);
    for (const start::TextItem& item : start::text_items()) {
        auto* shown = scene->addSimpleText(QString::fromStdString(item.text), font);
        shown->setBrush(colour(start::darkblue));
        const QRectF box = shown->boundingRect();
        shown->setPos(item.x - box.width() / 2, item.y - box.height() / 2);
    }
    // Added last, so it lies above any text it would overlap.
    auto* logo = scene->addPixmap(images::logo());
    logo->setPos(start::logo_x, start::logo_y);

    auto* view = new QGraphicsView(scene, parent);
    view->setFixedSize(start::area_width, start::area_height);
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    return view;
}

// A button `chars` characters wide: the width of that many zeros in its font, plus the
// frame the style puts around a button's text.
QPushButton* make_button(const start::Button& spec, QWidget* parent) {
    const QString caption = text(spec.caption);
    auto* button = new QPushButton(caption, parent);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, colour(spec.colour));
    button->setPalette(palette);
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = caption;
    const QFontMetrics metrics = button->fontMetrics();
    const QSize text(metrics.horizontalAdvance(QLatin1Char('0')) * spec.chars, metrics.height());
    button->setFixedWidth(button->style()->sizeFromContents(QStyle::CT_PushButton, &option, text, button).width());
    return button;
}

}  // namespace

StartWindow::StartWindow(VetChoice vet, ChooseFile choose_file)
    : QWidget(nullptr, Qt::Tool), vet_(std::move(vet)), choose_file_(std::move(choose_file)) {
    setWindowTitle(text(start::title));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(make_drawing_area(this));

    auto* strip = new QHBoxLayout;
    strip->setSpacing(0);
    auto* open = make_button(start::open_button, this);
    auto* leave = make_button(start::leave_button, this);
    auto* notice = new QPushButton(QString::fromStdString(start::notice_caption()), this);
    strip->addWidget(open);
    strip->addWidget(leave);
    strip->addStretch();
    strip->addWidget(notice);  // the owner's notice: clicking it does nothing
    layout->addLayout(strip);

    connect(open, &QPushButton::clicked, this, [this] { callback(); });
    connect(leave, &QPushButton::clicked, this, [this] { verlaat(); });

    setWindowIcon(images::window_icon());
    // The size follows from the contents and the user cannot change it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void StartWindow::callback() {
    switch (vet_(files::from_text(QDir::fromNativeSeparators(choose_file_(this)).toStdString()))) {
        case Choice::accepted: quit(); break;
        case Choice::refused: break;  // a box said why; the user may choose again
        case Choice::leave: verlaat(); break;
    }
}

void StartWindow::quit() { end(WindowOutcome::accepted); }

void StartWindow::verlaat() { end(WindowOutcome::left); }

void StartWindow::end(WindowOutcome outcome) {
    outcome_ = outcome;
    close();
    // A tool window's closing does not end the event loop by itself.
    QCoreApplication::quit();
}

void StartWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    // The close box, and anything else that closes the window before a handler has.
    if (outcome_ == WindowOutcome::open) verlaat();
}

}  // namespace ui
