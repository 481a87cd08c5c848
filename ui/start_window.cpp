#include "ui/start_window.h"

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

#include <array>
#include <string>

#include "ui/images.h"
#include "ui/owner_texts.h"

namespace ui {
namespace {

constexpr int area_width = 660;
constexpr int area_height = 350;
const QColor darkblue(0, 0, 139);
const QColor darkgreen(0, 100, 0);
const QColor red(255, 0, 0);

struct TextItem {
    int x;  // the point the text is centred on, in the drawing area
    int y;
    std::string text;
};

const std::array<TextItem, 6>& text_items() {
    static const std::array<TextItem, 6> items = {{
        {140, 150, "Korvalin Excel -> XML"},
        {276, 180, "Stap 1: Maak je Excel input bestand op basis van Fiche28110_template.xlsx aan."},
        {242, 210, "Stap 2: Via knop 'Open Excel bestand', kies het aangemaakte bestand."},
        {315, 240, "Stap 3: Check van het excel bestand en indien ok, aanmaken XML en GEN_PRINT bestand "},
        {310, 270, "Stap 4: Maak het BOW bestand aan en Merge nadien GEN_PRINT volgens de handleiding "},
        {220, 310, std::string("Bij vragen contacteer ") + support_contact},
    }};
    return items;
}

QGraphicsView* make_drawing_area(QWidget* parent) {
    auto* scene = new QGraphicsScene(0, 0, area_width, area_height, parent);
    QFont font(QStringLiteral("Times"), 11, QFont::Bold);
    for (const TextItem& item : text_items()) {
        auto* text = scene->addSimpleText(QString::fromStdString(item.text), font);
        text->setBrush(darkblue);
        const QRectF box = text->boundingRect();
        text->setPos(item.x - box.width() / 2, item.y - box.height() / 2);
    }
    // Added last, so it lies above any text it would overlap.
    auto* logo = scene->addPixmap(images::logo());
    logo->setPos(10, 10);

    auto* view = new QGraphicsView(scene, parent);
    view->setFixedSize(area_width, area_height);
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    return view;
}

// A button `chars` characters wide: the width of that many zeros in its font, plus the
// frame the style puts around a button's text.
QPushButton* make_button(const QString& caption, const QColor& colour, int chars, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, colour);
    button->setPalette(palette);
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = caption;
    const QFontMetrics metrics = button->fontMetrics();
    const QSize text(metrics.horizontalAdvance(QLatin1Char('0')) * chars, metrics.height());
    button->setFixedWidth(button->style()->sizeFromContents(QStyle::CT_PushButton, &option, text, button).width());
    return button;
}

}  // namespace

StartWindow::StartWindow(app::RunState& state, app::Seams seams, ChooseFile choose_file)
    : QWidget(nullptr, Qt::Tool), state_(state), seams_(std::move(seams)), choose_file_(std::move(choose_file)) {
    setWindowTitle(QStringLiteral("Korvalin Excel -> XML"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(make_drawing_area(this));

    auto* strip = new QHBoxLayout;
    strip->setSpacing(0);
    auto* open = make_button(QStringLiteral("Open Excel bestand"), darkgreen, 16, this);
    auto* leave = make_button(QStringLiteral("Verlaten"), red, 6, this);
    auto* notice = new QPushButton(QString::fromUtf8(owner_notice) + QStringLiteral(FICHE_VERSION), this);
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
    state_.filename = QDir::fromNativeSeparators(choose_file_(this)).toStdString();
    switch (app::check_choice(state_, seams_)) {
        case app::Choice::accepted: quit(); break;
        case app::Choice::refused: break;  // a box said why; the user may choose again
        case app::Choice::leave: verlaat(); break;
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
