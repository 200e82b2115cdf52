/*
 * Builds the limiter page: five columns from kColumns, each with a heading, a value caption, up
 * and down arrows, a vertical slider and end captions, plus the On/Bypass buttons and a hidden
 * pair of option buttons. User input goes only to LimiterController: slider moves as
 * SetSliderValue, arrow releases as ArrowReleased. Render then copies the controller's values,
 * captions, lamps and option back into the widgets, with the sliders' signals blocked. A callback
 * given to TransferLocks turns the sliders and arrows off while a lock is on.
 */
#include "app/limiter/LimiterPanel.h"

#include "app/widgets/ArrowButton.h"
#include "app/widgets/OnBypassButtons.h"
#include "app/widgets/SliderValueText.h"
#include "app/widgets/SteppedSlider.h"
#include "app/widgets/ValueLabel.h"
#include "scales/ValueFormats.h"
#include "scales/ValueTables.h"
#include "session/TransferLocks.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

namespace veltra {

using namespace limiter;

namespace {

struct ColumnText
{
    // Inserted into the object names, as in MIC1ThresholdSlider and MIC1ThresholdLabel.
    const char* name;    // MIC1<name>Slider, MIC1<name>Label
    const char* heading; // shown above the caption
    const char* top;     // end captions beside the slider
    const char* bottom;
    // The text before " (" also names the arrows and gives the caption's first text.
    const char* spoken;   // accessible name of the slider
    // Used with shown to give the slider's spoken value in the unit of its caption.
    double (*value)(int); // what a slider position stands for, in the unit shown
    std::string (*shown)(int);
};

double Threshold(int value)
{
    return ThresholdDb(value);
}

// Left to right, in the order of Slider and of the arrows' indices.
const ColumnText kColumns[kSliderCount] = {
    {"Threshold", "Threshold", "0", "-75", "Limiter threshold (dB)", Threshold, ThresholdCaption},
    {"AttackTime", "Attack", "+220", "1", "Limiter attack time (ms)", AttackMs, AttackCaption},
    {"ReleaseTime", "Release", "+2000", "10", "Limiter release time (ms)", ReleaseMs,
     ReleaseCaption},
    {"Ratio", "Ratio", "+10", "1", "Limiter ratio (:1)", Ratio, RatioCaption},
    {"Knee", "Knee", "+10", "0", "Limiter knee (dB)", KneeDb, KneeCaption},
};

// Layout in twips, inside the region.
constexpr int kColumnLeft = 60;
// Columns are 1000 twips apart from 60: the third column starts at 2060 and its slider and arrows
// centre on 2060 + 80 + 150 = 2290.
constexpr int kColumnPitch = 1000;
constexpr int kHeadingTop = 1020;
constexpr int kCaptionTop = 1290;
constexpr int kUpTop = 1590;
constexpr int kSliderTop = 1860;
constexpr int kSliderHeight = 2880;
constexpr int kSliderLeft = 80; // inside the column; the end captions follow
constexpr int kSliderWidth = 300;
constexpr int kEndCaptionLeft = 400;
constexpr int kArrowSize = 240;
constexpr int kLabelHeight = 240;

} // namespace

LimiterPanel::LimiterPanel(LimiterController& controller, TransferLocks& locks, QWidget* parent)
    : QWidget(parent), controller_(controller)
{
    setObjectName(QStringLiteral("LimiterPanel"));
    // A parent is required; the panel fills the parent's whole area.
    setGeometry(parent->rect());

    onBypass_ = new OnBypassButtons(
        this, {QStringLiteral("Limiter"), 6, 5, {600, 420, 1200, 360}, 2700, 1900, 4000, 500},
        Command3::LimiterOn, Command3::LimiterBypass);
    // The Command3 clicks are passed on unchanged; the panel does not act on them itself.
    connect(onBypass_, &OnBypassButtons::command3Clicked, this, &LimiterPanel::command3Clicked);

    // The option pair the buttons select; it carries the state, nobody sees it.
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("Frame2"));
    optionOn_ = new QRadioButton(QStringLiteral("on"), frame);
    optionOn_->setObjectName(QStringLiteral("Option1_0"));
    optionOn_->setAccessibleName(QStringLiteral("Limiter active"));
    optionOff_ = new QRadioButton(QStringLiteral("off"), frame);
    optionOff_->setObjectName(QStringLiteral("Option1_1"));
    optionOff_->setAccessibleName(QStringLiteral("Limiter bypassed"));
    // Hiding the frame hides both radio buttons. Render still checks them so the state can be read
    // from the widgets.
    frame->hide();

    for (int i = 0; i < kSliderCount; ++i)
        AddColumn(i);

    connect(&controller_, &LimiterController::changed, this, &LimiterPanel::Render);
    // The registry outlives the panel: the setter must not touch a panel that is gone.
    locks.add([panel = QPointer<LimiterPanel>(this)](bool locked) {
        // A QPointer becomes null once the panel is destroyed, so a lock change after that does
        // nothing.
        if (!panel)
            return;
        for (int i = 0; i < kSliderCount; ++i) {
            panel->sliders_[std::size_t(i)]->setEnabled(!locked);
            panel->up_[std::size_t(i)]->setEnabled(!locked);
            panel->down_[std::size_t(i)]->setEnabled(!locked);
        }
    });
    // The widgets show the controller's current state from the start, before any change signal.
    Render();
}

void LimiterPanel::AddColumn(int index)
{
    const ColumnText& text = kColumns[index];
    const QString name = QString::fromLatin1(text.name);
    const QString spoken = QString::fromLatin1(text.spoken);
    const int left = kColumnLeft + index * kColumnPitch;
    // Centre of the slider and its arrows; both are laid out around this line.
    const int centre = left + kSliderLeft + kSliderWidth / 2; // of the slider and its arrows

    auto* heading = new QLabel(QString::fromLatin1(text.heading), this);
    heading->setAlignment(Qt::AlignCenter);
    heading->setGeometry(TwipsRect(left, kHeadingTop, kColumnPitch, kLabelHeight));

    // "Limiter attack time (ms)" becomes "limiter attack time", so the arrows read "Raise limiter
    // attack time" and "Lower limiter attack time".
    const QString lower = spoken.left(spoken.indexOf(QLatin1String(" ("))).toLower();
    // The first text is the capitalised name; Render replaces it with the value's caption.
    auto* caption = new ValueLabel(spoken.left(spoken.indexOf(QLatin1String(" ("))), this);
    caption->setObjectName(QStringLiteral("MIC1%1Label").arg(name));
    caption->setAlignment(Qt::AlignCenter);
    caption->setStyleSheet(QStringLiteral("color: blue;"));
    caption->setGeometry(TwipsRect(left, kCaptionTop, kColumnPitch, kLabelHeight));
    captions_[std::size_t(index)] = caption;

    auto* up = new ArrowButton(ArrowButton::Direction::Up, this);
    up->setObjectName(QStringLiteral("MainUp_%1").arg(index));
    up->setAccessibleName(QStringLiteral("Raise %1").arg(lower));
    PlaceAt(up, centre - kArrowSize / 2, kUpTop, kArrowSize, kArrowSize);

    auto* slider = new SteppedSlider(Qt::Vertical, this);
    slider->setObjectName(QStringLiteral("MIC1%1Slider").arg(name));
    slider->setAccessibleName(spoken);
    const SliderRange range = RangeOf(Slider(index));
    slider->setRange(range.min, range.max);
    // A page step of one makes each page key move one table position, like an arrow.
    slider->setPageStep(1);
    SpeakSliderInUnits(slider, {text.value, [shown = text.shown](int i) {
                                    return QString::fromStdString(shown(i));
                                }});
    slider->setGeometry(
        TwipsRect(centre - kSliderWidth / 2, kSliderTop, kSliderWidth, kSliderHeight));
    sliders_[std::size_t(index)] = slider;

    auto* down = new ArrowButton(ArrowButton::Direction::Down, this);
    down->setObjectName(QStringLiteral("MainDown_%1").arg(index));
    down->setAccessibleName(QStringLiteral("Lower %1").arg(lower));
    // The down arrow sits 30 twips below the slider: 1860 + 2880 + 30 = 4770.
    PlaceAt(down, centre - kArrowSize / 2, kSliderTop + kSliderHeight + 30, kArrowSize, kArrowSize);

    const int endLeft = left + kEndCaptionLeft;
    const int endWidth = kColumnPitch - kEndCaptionLeft;
    auto* top = new QLabel(QString::fromLatin1(text.top), this);
    top->setGeometry(TwipsRect(endLeft, kSliderTop, endWidth, kLabelHeight));
    auto* bottom = new QLabel(QString::fromLatin1(text.bottom), this);
    // The bottom caption's lower edge lines up with the slider's lower edge, at 1860 + 2880 - 240
    // = 4500.
    bottom->setGeometry(
        TwipsRect(endLeft, kSliderTop + kSliderHeight - kLabelHeight, endWidth, kLabelHeight));

    const auto which = Slider(index);
    connect(slider, &QSlider::valueChanged, this,
            [this, which](int value) { controller_.SetSliderValue(which, value); });
    connect(up, &ArrowButton::released, this,
            [this, index] { controller_.ArrowReleased(index, true); });
    connect(down, &ArrowButton::released, this,
            [this, index] { controller_.ArrowReleased(index, false); });
    up->setSpokenValue(slider);
    down->setSpokenValue(slider);
    up_[std::size_t(index)] = up;
    down_[std::size_t(index)] = down;
}

void LimiterPanel::Render()
{
    for (int i = 0; i < kSliderCount; ++i) {
        QSlider* slider = sliders_[std::size_t(i)];
        // The controller already ran the change: moving the slider to its value
        // must not run it again.
        const QSignalBlocker quiet(slider);
        slider->setValue(controller_.value(Slider(i)));
        // Captions come from the controller, so they change in the same pass as the sliders.
        captions_[std::size_t(i)]->setValue(controller_.caption(Slider(i)));
    }
    onBypass_->Show(controller_.onLit(), controller_.bypassLit());
    const std::optional<bool> option = controller_.option();
    // Before the first refresh the option is empty, and both comparisons are false, so neither
    // button is set checked.
    optionOn_->setChecked(option == true);
    optionOff_->setChecked(option == false);
}

} // namespace veltra
