/*
 * Builds the pink-noise tool window and keeps it in step with a PinkNoiseController. Buttons,
 * arrows and the level box forward to the controller, and the controller's changed signal triggers
 * Render, which redraws lamps, box text and box colour from the controller alone. Open reuses one
 * window per owner and reloads it only when it is hidden. Keys for the level box pass through the
 * event filter, where the controller decides which ones reach the box.
 */
#include "app/pinknoise/PinkNoiseWindow.h"

#include "app/pinknoise/PinkNoiseController.h"
#include "app/widgets/ApplicationZoom.h"
#include "app/widgets/ArrowButton.h"
#include "app/widgets/OnBypassButtons.h"
#include "app/widgets/WholeTextSelection.h"
#include "ui/Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace veltra {

using namespace pinknoise;

namespace {

// Lamp indices per generator: On, Bypass.
constexpr int kOnLamp[2] = {10, 1};
constexpr int kBypassLamp[2] = {9, 0};

// Where the window opens, from the owner's top-left corner.
constexpr int kOffsetLeft = 1500;
// Both offsets are in twips and are converted to pixels when Load moves the window.
constexpr int kOffsetTop = 2500;

// What a key means to the level box. Keys that type nothing (cursor movement,
// modifiers, focus changes) are the box's own: nullopt lets them through.
std::optional<EntryKey> LevelKey(const QKeyEvent& event)
{
    const int key = event.key();
    // Enter and Backspace are matched before the empty-text test, so they are classified whatever
    // text the platform attaches to them.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return EntryKey::Enter;
    if (key == Qt::Key_Backspace)
        return EntryKey::Backspace;
    // Tab, Backtab and select-all carry control characters as text, so they are excluded by name
    // to stay the box's own.
    if (event.text().isEmpty() || key == Qt::Key_Tab || key == Qt::Key_Backtab ||
        event.matches(QKeySequence::SelectAll))
        return std::nullopt;
    if (key == Qt::Key_Minus)
        return EntryKey::Minus;
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return EntryKey::Digit;
    // Any other printable character, such as a letter or '.', becomes Other, which the controller
    // refuses and the filter then swallows.
    return EntryKey::Other;
}

void TextColour(QLineEdit* box, const QColor& colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::Base, QColor(0, 0, 0));
    box->setPalette(palette);
}

} // namespace

PinkNoiseWindow::PinkNoiseWindow(PinkNoiseController& controller, QWidget* owner)
    : QWidget(owner,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      controller_(controller)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("PinkNoise"));
    setFixedSize(TwipsToPixels(kWidthTwips), TwipsToPixels(kHeightTwips));

    const char* const rows[2] = {"Pink Noise1 Status", "Pink Noise2 Status"};
    for (int g = 0; g < kGeneratorCount; ++g) {
        // Generator rows are 600 twips apart: generator 0 sits at top 240, generator 1 at 840.
        const int top = 240 + g * 600;
        const QString number = QString::number(g + 1);
        auto* caption = new QLabel(QString::fromLatin1(rows[g]), this);
        caption->setGeometry(TwipsRect(240, top + 60, 2300, 300));

        auto* pair = new OnBypassButtons(this,
                                         {"Pink noise " + number,
                                          kOnLamp[g],
                                          kBypassLamp[g],
                                          {2640, top, 1200, 400},
                                          4500,
                                          3900,
                                          5760,
                                          top + 90},
                                         QStringLiteral("cmdOn_%1").arg(g),
                                         QStringLiteral("cmdBypass_%1").arg(g));
        // The pair reports which button was clicked: true calls On and false calls Bypass, for the
        // generator g captured by value.
        connect(pair, &OnBypassButtons::clicked, this,
                [this, g](bool on) { on ? controller_.On(g) : controller_.Bypass(g); });
        onBypass_[std::size_t(g)] = pair;
    }

    const int top = 1560;
    auto* caption = new QLabel(QStringLiteral("Level dB"), this);
    caption->setGeometry(TwipsRect(240, top + 30, 2300, 300));
    auto* left = new ArrowButton(ArrowButton::Direction::Left, this);
    left->setObjectName(QStringLiteral("MainLeft_%1").arg(kLevelArrow));
    left->setAccessibleName(QStringLiteral("Lower pink noise level"));
    PlaceAt(left, 2700, top + 60, 240, 240);
    box_ = new QLineEdit(this);
    box_->setObjectName(QStringLiteral("Text1_0"));
    box_->setAccessibleName(QStringLiteral("Pink noise level (dB)"));
    box_->setToolTip(output::text::kToolTip);
    box_->setAlignment(Qt::AlignCenter);
    // Text reaches the box only through keys the controller has seen.
    box_->setContextMenuPolicy(Qt::NoContextMenu);
    box_->setAcceptDrops(false);
    box_->setGeometry(TwipsRect(3000, top, 1200, 360));
    // Routes the box's key presses through eventFilter, so the controller can accept or swallow
    // each one.
    box_->installEventFilter(this);
    SelectWholeTextOnEntry(box_);
    // textEdited fires for user edits only, not for the setText in Render, so text set from the
    // controller does not come back as an edit.
    connect(box_, &QLineEdit::textEdited, this,
            [this](const QString& text) { controller_.SetBoxText(text); });
    auto* right = new ArrowButton(ArrowButton::Direction::Right, this);
    right->setObjectName(QStringLiteral("MainRight_%1").arg(kLevelArrow));
    right->setAccessibleName(QStringLiteral("Raise pink noise level"));
    PlaceAt(right, 4260, top + 60, 240, 240);
    left->setSpokenValue(box_);
    right->setSpokenValue(box_);
    connect(left, &ArrowButton::released, this,
            [this] { controller_.ArrowReleased(ArrowSide::Left); });
    connect(right, &ArrowButton::released, this,
            [this] { controller_.ArrowReleased(ArrowSide::Right); });

    // Its own way out for the keyboard: Escape, or Tab to "Close".
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setAccessibleName(QStringLiteral("Close pink noise window"));
    close->setGeometry(TwipsRect(5040, top, 1200, 400));
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    connect(&controller_, &PinkNoiseController::changed, this, &PinkNoiseWindow::Render);
    FollowZoom(this);
}

PinkNoiseWindow* PinkNoiseWindow::Open(PinkNoiseController& controller, QWidget* owner)
{
    // Looks only among the owner's direct children; the empty name matches any window.
    auto* window = owner->findChild<PinkNoiseWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!window)
        window = new PinkNoiseWindow(controller, owner);
    // A window that is already visible is not reloaded, so text being typed in its box survives a
    // second Open.
    if (!window->isVisible())
        window->Load();
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void PinkNoiseWindow::Load()
{
    const QWidget* owner = parentWidget();
    // Each load places the window at the twip offsets from the owner's pos().
    move(owner->pos() + QPoint(TwipsToPixels(kOffsetLeft), TwipsToPixels(kOffsetTop)));
    controller_.Load();
    Render();
}

void PinkNoiseWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

bool PinkNoiseWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != box_ || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    // The box takes no Escape: it closes the window from there too.
    if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    // A key acts on the text as the box holds it, also when it was set from outside.
    controller_.SetBoxText(box_->text());
    const std::optional<EntryKey> key = LevelKey(*static_cast<QKeyEvent*>(event));
    // Returning false lets Qt deliver the key to the box unchanged.
    if (!key)
        return false;
    // Keys the controller does not take (Other among them) never reach the box.
    return !controller_.KeyPress(*key);
}

void PinkNoiseWindow::Render()
{
    for (int g = 0; g < kGeneratorCount; ++g) {
        onBypass_[std::size_t(g)]->Show(controller_.onLit(g), controller_.bypassLit(g));
    }
    // Compared first because setText moves the cursor to the end and clears the box's undo
    // history; rewriting identical text on every change would disturb typing.
    if (box_->text() != controller_.boxText())
        box_->setText(controller_.boxText());
    TextColour(box_, BoxTextColour(controller_.editing() ? BoxLook::Editing : BoxLook::Editable));
}

} // namespace veltra
