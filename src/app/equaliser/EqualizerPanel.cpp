#include "app/equaliser/EqualizerPanel.h"

#include "app/widgets/ArrowButton.h"
#include "app/widgets/Colour.h"
#include "app/widgets/EntryKeys.h"
#include "app/widgets/OnBypassButtons.h"
#include "app/widgets/SliderValueText.h"
#include "app/widgets/SteppedSlider.h"
#include "app/widgets/ValueLabel.h"
#include "app/widgets/WholeTextSelection.h"
#include "scales/ValueFormats.h"
#include "scales/ValueTables.h"
#include "session/TransferLocks.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QTreeWidget>
#include <array>

namespace veltra {

using namespace eq;

namespace {

struct RowText
{
    const char* name;    // Band1<name>Slider, Band1<name>Text, Band1<name>Label
    const char* heading; // left of the row
    const char* low;     // range captions under the slider
    const char* high;
    const char* spoken;   // accessible name of the slider and its box
    double (*value)(int); // what a slider position stands for, in the unit shown
    std::string (*shown)(int);
};

// Top to bottom, in the order of Slider and of the arrows' indices.
const RowText kRows[kSliderCount] = {
    {"Frequency", "Freq", "31.5(Hz)", "20000(Hz)", "Band frequency (Hz)", EqFrequency,
     EqFrequencyCaption},
    {"Gain", "Gain", "-10(dB)", "+10(dB)", "Band gain (dB)", EqGainDb, EqGainCaption},
    {"Qfactor", "Q", "0.25", "10.25", "Band Q", EqQValue, EqQText},
};

// Layout in twips, inside the region.
constexpr int kFirstRowTop = 780;
constexpr int kRowPitch = 640;
constexpr int kHeadingLeft = 120;
constexpr int kLeftArrowLeft = 900;
constexpr int kSliderLeft = 1200;
constexpr int kSliderWidth = 3900;
constexpr int kRightArrowLeft = 5160;
constexpr int kBoxLeft = 5520;
constexpr int kBoxWidth = 900;
constexpr int kUnitLeft = 6480;
constexpr int kRowHeight = 300;
constexpr int kArrowSize = 240;
constexpr int kCaptionHeight = 220;

const QColor kListActive(255, 255, 0);
const QColor kListBypassed(182, 182, 183);

// Each column as wide as its longest text, in a font that lets all four fit the list's width,
// so no value is cut short: the list's own font, or its condensed face where the system has
// one, made smaller only as far as needed.
void FitBandListColumns(QTreeWidget& list)
{
    const QString longest[4] = {QStringLiteral("PEQ11"), QStringLiteral("20000(Hz)"),
                                QStringLiteral("-10.0(dB)"), QStringLiteral("10.25")};
    // The item delegate keeps this much free beside a cell's text.
    const int margins = 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 1;
    const int room = list.contentsRect().width();
    const auto widths = [&](const QFont& f) {
        const QFontMetrics metrics(f);
        std::array<int, 4> w{};
        for (int column = 0; column < 4; ++column)
            w[std::size_t(column)] = metrics.horizontalAdvance(longest[column]) + margins;
        return w;
    };
    const auto fits = [&](const QFont& f) {
        const std::array<int, 4> w = widths(f);
        return w[0] + w[1] + w[2] + w[3] <= room;
    };
    const auto shrunk = [&](QFont f) {
        while (!fits(f) && f.pointSizeF() > 6)
            f.setPointSizeF(f.pointSizeF() - 0.5);
        return f;
    };
    QFont condensed = list.font();
    condensed.setStretch(QFont::Condensed);
    const QFont plain = shrunk(list.font());
    const QFont narrow = shrunk(condensed);
    const QFont font = narrow.pointSizeF() > plain.pointSizeF() ? narrow : plain;
    list.setFont(font);
    const std::array<int, 4> w = widths(font);
    for (int column = 0; column < 4; ++column)
        list.setColumnWidth(column, w[std::size_t(column)]);
}

} // namespace

EqualizerPanel::EqualizerPanel(EqualizerController& controller, TransferLocks& locks,
                               QWidget* region, QTreeWidget* bandList)
    : QWidget(region), controller_(controller), bandList_(bandList)
{
    setObjectName(QStringLiteral("EqualizerPanel"));
    setGeometry(region->rect());

    auto* previous = new ArrowButton(ArrowButton::Direction::Left, this);
    previous->setObjectName(QStringLiteral("MainLeft_10"));
    previous->setAccessibleName(QStringLiteral("Previous band"));
    PlaceAt(previous, 240, 330, kArrowSize, kArrowSize);
    title_ = new ValueLabel(QStringLiteral("Edited band"), this);
    title_->setObjectName(QStringLiteral("Label5"));
    title_->setAlignment(Qt::AlignCenter);
    title_->setStyleSheet(QStringLiteral("font-weight: bold;"));
    PlaceAt(title_, 540, 300, 840, kRowHeight);
    auto* next = new ArrowButton(ArrowButton::Direction::Right, this);
    next->setObjectName(QStringLiteral("MainRight_10"));
    next->setAccessibleName(QStringLiteral("Next band"));
    PlaceAt(next, 1440, 330, kArrowSize, kArrowSize);
    // The band's name is what the band arrows change.
    previous->setSpokenValue(title_);
    next->setSpokenValue(title_);
    connect(previous, &ArrowButton::released, this,
            [this] { controller_.ArrowReleased(kBandArrow, ArrowSide::Left); });
    connect(next, &ArrowButton::released, this,
            [this] { controller_.ArrowReleased(kBandArrow, ArrowSide::Right); });

    onBypass_ = new OnBypassButtons(
        this, {QStringLiteral("Equaliser"), 3, 4, {3600, 240, 900, 360}, 5160, 4620, 6180, 330},
        Command3::EqualiserOn, Command3::EqualiserBypass);
    connect(onBypass_, &OnBypassButtons::command3Clicked, this, &EqualizerPanel::command3Clicked);

    // Carries the on/bypass state; nobody sees it.
    activeCheck_ = new QCheckBox(this);
    activeCheck_->setObjectName(QStringLiteral("EQActiveCheck"));
    activeCheck_->setAccessibleName(QStringLiteral("Equaliser active"));
    activeCheck_->hide();

    for (int i = 0; i < kSliderCount; ++i)
        AddRow(i);

    if (bandList_) {
        bandList_->setHeaderLabels({QStringLiteral("NO."), QStringLiteral("f"),
                                    QStringLiteral("gain"), QStringLiteral("Q")});
        bandList_->setAccessibleName(QStringLiteral("Equaliser bands"));
        bandList_->setSelectionMode(QAbstractItemView::NoSelection);
        // Up and Down choose the edited band; the list's current row follows it, so a screen
        // reader says which band is edited.
        bandList_->setFocusPolicy(Qt::StrongFocus);
        bandList_->installEventFilter(this);
        // Rows are all one line high: a changed value then repaints its cell without
        // measuring the rows again.
        bandList_->setUniformRowHeights(true);
        FitBandListColumns(*bandList_);
        SetColour(bandList_, QPalette::Base, Qt::black);
    }

    connect(&controller_, &EqualizerController::changed, this, &EqualizerPanel::Render);
    // The registry outlives the panel: the setter must not touch a panel that is gone.
    locks.add([panel = QPointer<EqualizerPanel>(this)](bool locked) {
        if (!panel)
            return;
        panel->locked_ = locked;
        panel->Render();
    });
    Render();
}

void EqualizerPanel::AddRow(int index)
{
    const RowText& text = kRows[index];
    const QString name = QString::fromLatin1(text.name);
    const QString spoken = QString::fromLatin1(text.spoken);
    // "Band Q" is raised as "band Q": only the first letter goes to lower case.
    QString lower = spoken.left(spoken.indexOf(QLatin1String(" (")));
    lower[0] = lower[0].toLower();
    const int top = kFirstRowTop + index * kRowPitch;

    auto* heading = new QLabel(QString::fromLatin1(text.heading), this);
    PlaceAt(heading, kHeadingLeft, top, kLeftArrowLeft - kHeadingLeft, kRowHeight);

    auto* left = new ArrowButton(ArrowButton::Direction::Left, this);
    left->setObjectName(QStringLiteral("MainLeft_%1").arg(index));
    left->setAccessibleName(QStringLiteral("Lower %1").arg(lower));
    PlaceAt(left, kLeftArrowLeft, top + (kRowHeight - kArrowSize) / 2, kArrowSize, kArrowSize);

    auto* slider = new SteppedSlider(Qt::Horizontal, this);
    slider->setObjectName(QStringLiteral("Band1%1Slider").arg(name));
    slider->setAccessibleName(spoken);
    const SliderRange range = RangeOf(Slider(index));
    slider->setRange(range.min, range.max);
    slider->setPageStep(1);
    PlaceAt(slider, kSliderLeft, top, kSliderWidth, kRowHeight);
    SpeakSliderInUnits(slider, {text.value, [shown = text.shown](int i) {
                                    return QString::fromStdString(shown(i));
                                }});
    // Filled with the window colour, so moving it repaints the slider alone and not the frames
    // behind it.
    slider->setAutoFillBackground(true);
    sliders_[std::size_t(index)] = slider;

    auto* right = new ArrowButton(ArrowButton::Direction::Right, this);
    right->setObjectName(QStringLiteral("MainRight_%1").arg(index));
    right->setAccessibleName(QStringLiteral("Raise %1").arg(lower));
    PlaceAt(right, kRightArrowLeft, top + (kRowHeight - kArrowSize) / 2, kArrowSize, kArrowSize);

    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("Band1%1Text").arg(name));
    box->setAccessibleName(spoken + QStringLiteral(" entry"));
    PlaceAt(box, kBoxLeft, top, kBoxWidth, kRowHeight);
    box->setAutoFillBackground(true); // as the slider
    box->installEventFilter(this);
    SelectWholeTextOnEntry(box);
    boxes_[std::size_t(index)] = box;

    // Kept in step with the box for whoever reads it; not shown.
    auto* caption = new QLabel(this);
    caption->setObjectName(QStringLiteral("Band1%1Label").arg(name));
    caption->setAccessibleName(spoken + QStringLiteral(" caption"));
    PlaceAt(caption, kUnitLeft, top, 800, kRowHeight);
    caption->hide();
    captions_[std::size_t(index)] = caption;

    auto* low = new QLabel(QString::fromLatin1(text.low), this);
    PlaceAt(low, kSliderLeft, top + kRowHeight, kSliderWidth / 2, kCaptionHeight);
    auto* high = new QLabel(QString::fromLatin1(text.high), this);
    high->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PlaceAt(high, kSliderLeft + kSliderWidth / 2, top + kRowHeight, kSliderWidth / 2,
            kCaptionHeight);

    const auto which = Slider(index);
    connect(slider, &QSlider::valueChanged, this,
            [this, which](int value) { controller_.SetSliderValue(which, value); });
    connect(box, &QLineEdit::textEdited, this,
            [this, which](const QString& typed) { controller_.SetBoxText(which, typed); });
    connect(left, &ArrowButton::released, this,
            [this, index] { controller_.ArrowReleased(index, ArrowSide::Left); });
    connect(right, &ArrowButton::released, this,
            [this, index] { controller_.ArrowReleased(index, ArrowSide::Right); });
    left->setSpokenValue(slider);
    right->setSpokenValue(slider);
    left_[std::size_t(index)] = left;
    right_[std::size_t(index)] = right;
}

bool EqualizerPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Zoomed, the list comes in a larger font and size: its columns are measured again.
    if (watched == bandList_ && event->type() == QEvent::Resize)
        FitBandListColumns(*bandList_);
    // Coming to the list, its current row is the edited band's before the list says which
    // row it is on.
    if (watched == bandList_ && event->type() == QEvent::FocusIn)
        FollowEditedBand();
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    if (watched == bandList_)
        return BandListKey(*static_cast<QKeyEvent*>(event));
    const auto found = std::find(boxes_.begin(), boxes_.end(), watched);
    if (found == boxes_.end())
        return QWidget::eventFilter(watched, event);
    const auto box = Slider(found - boxes_.begin());
    // A key acts on the text as the box holds it, also when it was set from outside.
    controller_.SetBoxText(box, (*found)->text());
    return KeyStopsAtBox(*static_cast<QKeyEvent*>(event),
                         [&](EntryKey key) { return controller_.KeyPress(box, key); });
}

void EqualizerPanel::FollowEditedBand()
{
    if (QTreeWidgetItem* current = bandList_->topLevelItem(controller_.currentBand());
        current && bandList_->currentItem() != current)
        bandList_->setCurrentItem(current);
}

bool EqualizerPanel::BandListKey(const QKeyEvent& key)
{
    const int last = bandList_->topLevelItemCount() - 1;
    const int band = controller_.currentBand();
    int wanted = band;
    switch (key.key()) {
    case Qt::Key_Up:
        wanted = band - 1;
        break;
    case Qt::Key_Down:
        wanted = band + 1;
        break;
    case Qt::Key_Home:
        wanted = 0;
        break;
    case Qt::Key_End:
        wanted = last;
        break;
    default:
        return false; // Tab and the rest as in any list
    }
    if (wanted >= 0 && wanted <= last && wanted != band)
        controller_.SelectBand(wanted);
    return true;
}

void EqualizerPanel::Render()
{
    const bool enabled = controller_.editable() && !locked_;
    title_->setValue(controller_.bandTitle());
    for (int i = 0; i < kSliderCount; ++i) {
        const auto s = Slider(i);
        QSlider* slider = sliders_[std::size_t(i)];
        {
            // The controller already ran the change: moving the slider to its
            // value must not run it again.
            const QSignalBlocker quiet(slider);
            slider->setValue(controller_.value(s));
        }
        slider->setEnabled(enabled);
        left_[std::size_t(i)]->setEnabled(enabled);
        right_[std::size_t(i)]->setEnabled(enabled);
        QLineEdit* box = boxes_[std::size_t(i)];
        if (box->text() != controller_.boxText(s))
            box->setText(controller_.boxText(s));
        box->setReadOnly(!enabled);
        SetColour(box, QPalette::Text, BoxTextColour(controller_.boxLook(s)));
        SetColour(box, QPalette::Base, BoxBackgroundColour(controller_.boxLook(s)));
        captions_[std::size_t(i)]->setText(controller_.caption(s));
    }
    onBypass_->Show(controller_.onLit(), controller_.bypassLit());
    {
        const QSignalBlocker quiet(activeCheck_);
        activeCheck_->setChecked(controller_.active() != false);
    }
    RenderList();
}

void EqualizerPanel::RenderList()
{
    if (!bandList_)
        return;
    bandList_->setEnabled(controller_.editable() && !locked_);
    // A view tells screen readers that its new current cell has the focus, whether the view
    // has it or not: "Next band" and "Equaliser on" keep the focus, so the row follows only
    // while the list has it (and when it gets it).
    if (bandList_->hasFocus())
        FollowEditedBand();
    const QColor text = controller_.editable() ? kListActive : kListBypassed;
    for (int b = 0; b < bandList_->topLevelItemCount() && b < 11; ++b) {
        QTreeWidgetItem* item = bandList_->topLevelItem(b);
        const BandRow row = controller_.row(b);
        const QString texts[4] = {row.number, row.frequency, row.gain, row.q};
        const bool current = b == controller_.currentBand();
        for (int column = 0; column < 4; ++column) {
            if (item->text(column) != texts[column])
                item->setText(column, texts[column]);
            // The edited band's row: black text on a white bar. Set only when it changes:
            // every setting repaints the row.
            const QBrush foreground = current ? QBrush(Qt::black) : QBrush(text);
            const QBrush background = current ? QBrush(Qt::white) : QBrush();
            if (item->foreground(column) != foreground)
                item->setForeground(column, foreground);
            if (item->background(column) != background)
                item->setBackground(column, background);
        }
    }
}

} // namespace veltra
