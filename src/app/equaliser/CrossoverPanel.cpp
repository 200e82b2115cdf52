/*
 * Builds one filter's widgets inside the given region, placed with PlaceAt, and wires them both
 * ways to a CrossoverController. Slider moves, arrow releases and list choices call the
 * controller. The controller's changed signal calls Render, which copies its state back with
 * signals blocked so the copy does not loop back in. On/Bypass clicks are not passed to the
 * controller; they are re-emitted as command3Clicked. A TransferLocks callback disables the
 * slider, arrows and slope list while a transfer lock is held. A FilterText entry chosen once by
 * PassKind supplies every per-filter name and index.
 */
#include "app/equaliser/CrossoverPanel.h"

#include "app/widgets/ArrowButton.h"
#include "app/widgets/OnBypassButtons.h"
#include "app/widgets/SliderValueText.h"
#include "app/widgets/SteppedSlider.h"
#include "app/widgets/ValueLabel.h"
#include "scales/ValueFormats.h"
#include "scales/ValueTables.h"
#include "session/TransferLocks.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

namespace veltra {

namespace {

// Per-filter constants; the arrow index must equal the one the controller tests in ArrowReleased,
// or the arrows do nothing.
struct FilterText
{
    const char* prefix; // HPF / LPF
    const char* spoken; // "High-pass"
    const char* low;    // range captions under the slider
    int arrow;          // MainLeft/MainRight index
    Command3 on;
    Command3 bypass;
    int onLamp;     // Shape1 index beside "On"
    int bypassLamp; // beside "Bypass"
    int checkIndex; // LHPFActiveCheck index
};

// The high-pass uses arrow 31, lamps 8 (On) and 7 (Bypass), and check box index 1.
const FilterText kHighPass{
    "HPF", "High-pass", "20 (Hz)", 31, Command3::HighPassOn, Command3::HighPassBypass, 8, 7, 1};
const FilterText kLowPass{
    "LPF", "Low-pass", "50 (Hz)", 30, Command3::LowPassOn, Command3::LowPassBypass, 10, 9, 0};

const FilterText& TextOf(PassKind kind)
{
    return kind == PassKind::HighPass ? kHighPass : kLowPass;
}

// Width and height of each arrow button, in the same units as every PlaceAt call.
constexpr int kArrowSize = 240;

} // namespace

CrossoverPanel::CrossoverPanel(CrossoverController& controller, PassKind kind, TransferLocks& locks,
                               QWidget* region)
    : QWidget(region), controller_(controller), kind_(kind)
{
    const FilterText& text = TextOf(kind);
    const QString prefix = QString::fromLatin1(text.prefix);
    const QString spoken = QString::fromLatin1(text.spoken);
    setObjectName(prefix + QStringLiteral("Panel"));
    // The panel covers its whole region.
    setGeometry(region->rect());

    auto* f = new QLabel(QStringLiteral("f"), this);
    PlaceAt(f, 240, 300, 200, 300);
    caption_ = new ValueLabel(spoken + QStringLiteral(" corner frequency"), this);
    caption_->setObjectName(prefix + QStringLiteral("CornerFrequencyLabel"));
    caption_->setStyleSheet(QStringLiteral("color: blue;"));
    PlaceAt(caption_, 480, 300, 1500, 300);

    left_ = new ArrowButton(ArrowButton::Direction::Left, this);
    left_->setObjectName(QStringLiteral("MainLeft_%1").arg(text.arrow));
    left_->setAccessibleName(QStringLiteral("Lower ") + spoken.toLower() +
                             QStringLiteral(" corner"));
    PlaceAt(left_, 120, 750, kArrowSize, kArrowSize);
    slider_ = new SteppedSlider(Qt::Horizontal, this);
    slider_->setObjectName(prefix + QStringLiteral("CornerFrequencySlider"));
    slider_->setAccessibleName(spoken + QStringLiteral(" corner (Hz)"));
    // The range matches the controller's clamp. A page step of 1 makes page keys move one corner
    // index, like the arrows.
    slider_->setRange(0, CornerIndexMax);
    slider_->setPageStep(1);
    PlaceAt(slider_, 420, 720, 1680, 300);
    // The slider is spoken as the filter's frequency and caption for each index rather than as the
    // raw index.
    if (kind == PassKind::HighPass)
        SpeakSliderInUnits(slider_, {HighPassFrequency, [](int i) {
                                         return QString::fromStdString(HighPassCaption(i));
                                     }});
    else
        SpeakSliderInUnits(slider_, {LowPassFrequency, [](int i) {
                                         return QString::fromStdString(LowPassCaption(i));
                                     }});
    right_ = new ArrowButton(ArrowButton::Direction::Right, this);
    right_->setObjectName(QStringLiteral("MainRight_%1").arg(text.arrow));
    right_->setAccessibleName(QStringLiteral("Raise ") + spoken.toLower() +
                              QStringLiteral(" corner"));
    PlaceAt(right_, 2160, 750, kArrowSize, kArrowSize);
    // Both arrows announce the slider's value after a step.
    left_->setSpokenValue(slider_);
    right_->setSpokenValue(slider_);
    auto* low = new QLabel(QString::fromLatin1(text.low), this);
    PlaceAt(low, 420, 1020, 840, 220);
    auto* high = new QLabel(QStringLiteral("6000(Hz)"), this);
    high->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PlaceAt(high, 1260, 1020, 840, 220);

    auto* slopeCaption = new QLabel(QStringLiteral("Slope"), this);
    PlaceAt(slopeCaption, 120, 1380, 600, 300);
    slopes_ = new QComboBox(this);
    slopes_->setObjectName(prefix + QStringLiteral("SlopeCombo"));
    slopes_->setAccessibleName(spoken + QStringLiteral(" slope"));
    // Four entries, indices 0..3, matching the range ChooseSlope clamps to.
    for (int s = 0; s < 4; ++s)
        slopes_->addItem(QString::fromStdString(kind == PassKind::HighPass ? HighPassSlopeText(s)
                                                                           : LowPassSlopeText(s)));
    PlaceAt(slopes_, 780, 1350, 1500, 330);
    // Typed keys are filtered in eventFilter.
    slopes_->installEventFilter(this);
    // On the accessibility bus a list is named by its text and by the label it is labelled by.
    slopeCaption->setAccessibleName(spoken + QStringLiteral(" slope"));
    // The buddy links the caption to the list, so the list carries the caption's accessible name.
    slopeCaption->setBuddy(slopes_);

    onBypass_ = new OnBypassButtons(
        this, {spoken, text.onLamp, text.bypassLamp, {120, 1980, 840, 360}, 1320, 1020, 2220, 2070},
        text.on, text.bypass);
    // Relayed unchanged so the main window decides what On and Bypass do.
    connect(onBypass_, &OnBypassButtons::command3Clicked, this, &CrossoverPanel::command3Clicked);

    activeCheck_ = new QCheckBox(this);
    activeCheck_->setObjectName(QStringLiteral("LHPFActiveCheck_%1").arg(text.checkIndex));
    activeCheck_->setAccessibleName(spoken + QStringLiteral(" active"));
    // Never shown; Render only mirrors the controller's active state into it.
    activeCheck_->hide();

    // Render blocks this slider's signals, so only operator moves reach SetCorner.
    connect(slider_, &QSlider::valueChanged, this,
            [this](int value) { controller_.SetCorner(kind_, value); });
    connect(left_, &ArrowButton::released, this,
            [this, arrow = text.arrow] { controller_.ArrowReleased(arrow, ArrowSide::Left); });
    connect(right_, &ArrowButton::released, this,
            [this, arrow = text.arrow] { controller_.ArrowReleased(arrow, ArrowSide::Right); });
    // activated fires only on a user choice, not on Render's setCurrentIndex, so a reload never
    // calls ChooseSlope from here.
    connect(slopes_, &QComboBox::activated, this,
            [this](int index) { controller_.ChooseSlope(kind_, index); });
    // changed carries no PassKind, so both panels re-render on any change to either filter.
    connect(&controller_, &CrossoverController::changed, this, &CrossoverPanel::Render);
    // The QPointer makes a callback that outlives the panel return instead of touching deleted
    // widgets. The On/Bypass pair stays enabled under the lock.
    locks.add([panel = QPointer<CrossoverPanel>(this)](bool locked) {
        if (!panel)
            return;
        panel->slider_->setEnabled(!locked);
        panel->left_->setEnabled(!locked);
        panel->right_->setEnabled(!locked);
        panel->slopes_->setEnabled(!locked);
    });
    Render();
}

bool CrossoverPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The list is chosen from, never typed into: a typed letter would pick an entry. Keys that
    // move the focus or open the list (Tab, Return, Space, the arrows) still work.
    if (watched == slopes_ && event->type() == QEvent::KeyPress) {
        // Keys such as Tab or Return give an empty or control text and pass through. Pressing "a"
        // gives a printable, non-space character and is swallowed, while Space passes on.
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (!typed.isEmpty() && typed.at(0).isPrint() && !typed.at(0).isSpace())
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CrossoverPanel::Render()
{
    {
        const QSignalBlocker quiet(slider_);
        // The blocker's scope ends here so the later widgets get their own blockers.
        slider_->setValue(controller_.corner(kind_));
    }
    caption_->setValue(controller_.caption(kind_));
    {
        const QSignalBlocker quiet(slopes_);
        // slope() yields 0 before the first load, so the list then shows its first entry.
        slopes_->setCurrentIndex(controller_.slope(kind_));
    }
    onBypass_->Show(controller_.onLit(kind_), controller_.bypassLit(kind_));
    const QSignalBlocker quiet(activeCheck_);
    // An unset active reads as checked, so the box starts checked before the first load.
    activeCheck_->setChecked(controller_.active(kind_) != false);
}

} // namespace veltra
