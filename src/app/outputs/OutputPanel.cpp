/*
 * Builds the bottom-row widgets, a master-volume unit and a grid of volume, delay and phase units
 * for CH1 and CH2, and redraws them from OutputController whenever it emits changed(). Each unit
 * is a left arrow, a line edit and a right arrow, and their signals go straight to the controller.
 * Key presses in the boxes pass through eventFilter, so the controller decides whether a key
 * reaches the box. Box and arrow numbers follow one scheme: box 1+2·column+ch pairs with arrow
 * kFirstArrow+2·column+ch, and the object names carry these numbers. A TransferLocks setter
 * enables and disables the arrows, while Render shows and hides them.
 */
#include "app/outputs/OutputPanel.h"

#include "app/widgets/ArrowButton.h"
#include "app/widgets/Colour.h"
#include "app/widgets/EntryKeys.h"
#include "app/widgets/WholeTextSelection.h"
#include "session/TransferLocks.h"
#include "ui/Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <algorithm>

namespace veltra {

using namespace output;

namespace {

// Layout of the panel in twips.
constexpr int kBoxWidth = 840;
constexpr int kBoxHeight = 300;
// Arrows are 240 twips square beside 300-twip-high boxes, so they sit (300-240)/2 = 30 twips below
// the box's top.
constexpr int kArrowSize = 240;
constexpr int kGap = 30;
constexpr int kCaptionHeight = 240;
constexpr int kRowPitch = 600;     // CH1 row above, CH2 row below
// For column 0, CH2: left 2400 and top 600. The unit starts at 2400+450+30 = 2880, its heading at
// 2880+240+30 = 3150 with width 1080, and the CH2 caption at top 600+240+30 = 870.
constexpr int kFirstColumn = 2400; // volume; delay and phase follow
constexpr int kColumnPitch = 2700;
constexpr int kRowCaptionWidth = 450;

// Names for screen readers, in plain words.
QString BoxAccessibleName(int box)
{
    // Expects a box index that BoxTarget knows, since the optional is dereferenced as it stands;
    // the constructor passes only such indices.
    const Target t = *BoxTarget(box);
    // Channel 0 reads "CH1 ", channel 1 "CH2 ".
    const QString ch = QStringLiteral("CH%1 ").arg(t.channel + 1);
    switch (t.quantity) {
    case Quantity::MasterVolume:
        // The master volume has no channel prefix.
        return QStringLiteral("Master volume (dB)");
    case Quantity::Volume:
        return ch + QStringLiteral("output volume (dB)");
    case Quantity::Delay:
        return ch + QStringLiteral("delay (ms)");
    default: // the phase
        break;
    }
    return ch + QStringLiteral("phase");
}

// For example, the right arrow of CH2's delay reads "Increase CH2 delay", and the left arrow of
// CH1's phase reads "Set CH1 phase to -".
QString ArrowAccessibleName(int arrow, ArrowSide side)
{
    const Target t = *ArrowTarget(arrow);
    const QString ch = QStringLiteral("CH%1 ").arg(t.channel + 1);
    const bool right = side == ArrowSide::Right;
    if (t.quantity == Quantity::Phase)
        return QStringLiteral("Set ") + ch +
               (right ? QStringLiteral("phase to +") : QStringLiteral("phase to -"));
    const QString what = t.quantity == Quantity::MasterVolume ? QStringLiteral("master volume")
                         : t.quantity == Quantity::Volume     ? ch + QStringLiteral("volume")
                                                              : ch + QStringLiteral("delay");
    return (right ? QStringLiteral("Increase ") : QStringLiteral("Decrease ")) + what;
}

} // namespace

OutputPanel::OutputPanel(OutputController& controller, TransferLocks& locks, QWidget* parent)
    : QWidget(parent), controller_(controller)
{
    setObjectName(QStringLiteral("OutputPanel"));

    // Kept so Render can colour it by masterCaptionActive().
    masterCaption_ = AddCaption(QStringLiteral("Master Volume dB"), 0, 300, 1900);
    AddUnit(kMasterBox, kMasterArrow, 120, 540);

    // Heading above each unit, indexed by column and then by row (CH1, CH2).
    static const char* const kCaptions[3][2] = {
        {"Vol1 dB", "Vol2 dB"}, {"Delay ms", "Delay ms"}, {"Phase", "Phase"}};
    for (int column = 0; column < 3; ++column) {
        const int left = kFirstColumn + column * kColumnPitch;
        for (int ch = 0; ch < 2; ++ch) {
            const int top = ch * kRowPitch;
            const int unitLeft = left + kRowCaptionWidth + kGap;
            AddCaption(QString::fromLatin1(kCaptions[column][ch]), unitLeft + kArrowSize + kGap,
                       top, kBoxWidth + kArrowSize);
            rowCaptions_[column][ch] =
                AddCaption(ch == 0 ? QStringLiteral("CH1") : QStringLiteral("CH2"), left,
                           top + kCaptionHeight + 30, kRowCaptionWidth);
            // For example, column 1 (delay) with CH2 gives box 4 and arrow kFirstArrow+3.
            AddUnit(1 + 2 * column + ch, kFirstArrow + 2 * column + ch, unitLeft,
                    top + kCaptionHeight);
        }
    }
    setFixedSize(TwipsToPixels(kWidthTwips), TwipsToPixels(kHeightTwips));

    connect(&controller_, &OutputController::changed, this, &OutputPanel::Render);
    // Transfers lock the arrows; the registry outlives the panel, so the setter
    // must not touch a panel that is gone.
    locks.add([panel = QPointer<OutputPanel>(this)](bool locked) {
        if (!panel)
            return;
        for (int i = kFirstArrow; i <= kLastArrow; ++i) {
            panel->left_[i]->setEnabled(!locked);
            panel->right_[i]->setEnabled(!locked);
        }
    });
    // Drawn once now; before the controller's first refresh this shows every box locked and every
    // arrow pair hidden.
    Render();
}

// Every caption has the same height, kCaptionHeight, and is owned by the panel.
QLabel* OutputPanel::AddCaption(const QString& text, int left, int top, int width)
{
    auto* label = new QLabel(text, this);
    PlaceAt(label, left, top, width, kCaptionHeight);
    return label;
}

void OutputPanel::AddUnit(int box, int arrow, int left, int top)
{
    auto* leftArrow = new ArrowButton(ArrowButton::Direction::Left, this);
    leftArrow->setObjectName(QStringLiteral("MainLeft_%1").arg(arrow));
    leftArrow->setAccessibleName(ArrowAccessibleName(arrow, ArrowSide::Left));
    PlaceAt(leftArrow, left, top + (kBoxHeight - kArrowSize) / 2, kArrowSize, kArrowSize);

    // Box, arrows and heading are placed left to right: left arrow, a 30-twip gap, the 840-twip
    // box, another gap, then the right arrow at left+1140.
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("Text1_%1").arg(box));
    edit->setAccessibleName(BoxAccessibleName(box));
    edit->setToolTip(text::kToolTip);
    edit->setAlignment(Qt::AlignCenter);
    // Text reaches a box only through keys the controller has seen.
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setAcceptDrops(false);
    PlaceAt(edit, left + kArrowSize + kGap, top, kBoxWidth, kBoxHeight);
    // The panel filters the box's key presses itself; see eventFilter.
    edit->installEventFilter(this);
    SelectWholeTextOnEntry(edit);
    // textEdited fires only for user edits, not for setText, so Render's own updates never come
    // back as edits.
    connect(edit, &QLineEdit::textEdited, this,
            [this, box](const QString& text) { controller_.SetBoxText(box, text); });

    auto* rightArrow = new ArrowButton(ArrowButton::Direction::Right, this);
    rightArrow->setObjectName(QStringLiteral("MainRight_%1").arg(arrow));
    rightArrow->setAccessibleName(ArrowAccessibleName(arrow, ArrowSide::Right));
    PlaceAt(rightArrow, left + kArrowSize + 2 * kGap + kBoxWidth,
            top + (kBoxHeight - kArrowSize) / 2, kArrowSize, kArrowSize);

    // Both arrows get both signals; the controller ignores a release on the master arrow and a
    // drag on any other arrow.
    for (auto [button, side] :
         {std::pair{leftArrow, ArrowSide::Left}, std::pair{rightArrow, ArrowSide::Right}}) {
        connect(button, &ArrowButton::released, this,
                [this, arrow, side] { controller_.ArrowReleased(arrow, side); });
        connect(button, &ArrowButton::dragged, this,
                [this, arrow, side] { controller_.ArrowDragged(arrow, side); });
    }
    leftArrow->setSpokenValue(edit);
    rightArrow->setSpokenValue(edit);
    // Kept by number so Render, eventFilter and the lock setter can reach them.
    boxes_[box] = edit;
    left_[arrow] = leftArrow;
    right_[arrow] = rightArrow;
}

// Indices outside kFirstArrow..kLastArrow give nullptr.
ArrowButton* OutputPanel::leftArrow(int index) const
{
    return index >= kFirstArrow && index <= kLastArrow ? left_[index] : nullptr;
}

ArrowButton* OutputPanel::rightArrow(int index) const
{
    return index >= kFirstArrow && index <= kLastArrow ? right_[index] : nullptr;
}

// Non-key events, and keys for widgets that are not boxes, go to the base filter untouched.
bool OutputPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto found = std::find(boxes_.begin(), boxes_.end(), watched);
    if (found == boxes_.end())
        return QWidget::eventFilter(watched, event);
    const int box = int(found - boxes_.begin());
    // A key acts on the text as the box holds it, also when it was set from outside.
    controller_.SetBoxText(box, (*found)->text());
    // The controller's answer decides whether the key goes on into the box; the result is returned
    // as the Qt filter result.
    return KeyStopsAtBox(*static_cast<QKeyEvent*>(event),
                         [&](EntryKey key) { return controller_.KeyPress(box, key); });
}

void OutputPanel::Render()
{
    for (int i = 0; i < kBoxCount; ++i) {
        const OutputBoxState& state = controller_.box(i);
        QLineEdit* edit = boxes_[i];
        // setText only when the text differs, since QLineEdit::setText moves the cursor and drops
        // any selection in the box being typed in.
        if (edit->text() != state.text)
            edit->setText(state.text);
        // Locked boxes become read-only, so Qt's own editing cannot change them either.
        edit->setReadOnly(state.locked);
        SetColour(edit, QPalette::Text, BoxTextColour(state.look()));
        SetColour(edit, QPalette::Base, BoxBackgroundColour(state.look()));
    }
    for (int i = kFirstArrow; i <= kLastArrow; ++i) {
        // Arrow pairs are hidden, not disabled, when the selection does not use them.
        const bool shown = controller_.arrowPairShown(i);
        left_[i]->setVisible(shown);
        right_[i]->setVisible(shown);
    }
    SetColour(masterCaption_, QPalette::WindowText,
              CaptionColour(controller_.masterCaptionActive()));
    for (int column = 0; column < 3; ++column)
        for (int ch = 0; ch < 2; ++ch)
            SetColour(rowCaptions_[column][ch], QPalette::WindowText,
                      CaptionColour(controller_.rowCaptionActive(OutputColumn(column), ch)));
}

} // namespace veltra
