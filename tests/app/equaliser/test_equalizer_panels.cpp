// The band editor and filter widgets driven like an operator: keys into the
// band boxes, arrow clicks, the band list's rows, the slope list ignoring
// typed keys, and every named control carrying a spoken name.
#include "app/equaliser/CrossoverPanel.h"
#include "app/equaliser/EqualizerPanel.h"
#include "app/widgets/ArrowButton.h"
#include "app/widgets/Lamp.h"
#include "test_equalizer_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>

namespace veltra::test {
namespace {

using eq::Slider;

// Each test here uses the inherited fixture: it opens the link, picks a channel and loads the
// channel's values into `equalizer` or `filters` before calling Show, so the widgets start out
// showing those values.
class EqualizerPanelTest : public EqualizerFixture
{
protected:
    // Builds a 1000x600 window. The equaliser panel gets a 500x200 region on the left, plus an
    // 11-row band list named ListView2 with rows PEQ1 to PEQ11. A high-pass crossover panel sits
    // in a 170-wide region at x=500.
    void Show()
    {
        // The window is held by a unique_ptr, and everything else is its child. So list, panel and
        // highPanel stay valid only while `window` lives.
        window = std::make_unique<QWidget>();
        window->resize(1000, 600);
        auto* region = new QWidget(window.get());
        region->setGeometry(0, 0, 500, 200);
        list = new QTreeWidget(window.get());
        list->setObjectName(QStringLiteral("ListView2"));
        for (int b = 1; b <= 11; ++b)
            new QTreeWidgetItem(list, {QStringLiteral("PEQ%1").arg(b)});
        panel = new EqualizerPanel(*equalizer, ctx->locks(), region, list);
        auto* high = new QWidget(window.get());
        high->setGeometry(500, 0, 170, 200);
        highPanel = new CrossoverPanel(*filters, PassKind::HighPass, ctx->locks(), high);
        window->show();
    }
    // Searches the whole window tree by object name. A miss records a failure that prints the name
    // and still returns nullptr.
    template <typename T> T* Named(const char* name) const
    {
        auto* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    std::unique_ptr<QWidget> window;
    QTreeWidget* list = nullptr;
    EqualizerPanel* panel = nullptr;
    CrossoverPanel* highPanel = nullptr;
};

TEST_F(EqualizerPanelTest, TypedFrequencyMovesTheSliderAndShowsTheTableEntry)
{
    Open();
    Use(ChannelSelection::CH1);
    equalizer->RefreshFromImage(0);
    Show();
    QLineEdit* box = Named<QLineEdit>("Band1FrequencyText");
    box->setFocus();
    box->selectAll();
    // The letter never reaches the box, so it holds 19000. Red text means the box is being edited
    // and its value has not been taken yet.
    QTest::keyClicks(box, "19a000"); // the letter is dropped
    EXPECT_EQ(box->text(), QStringLiteral("19000"));
    EXPECT_EQ(box->palette().color(QPalette::Text), QColor(Qt::red));
    ClearReceived();
    // Return takes the value: the slider moves to 254, whose frequency is 19460 Hz. That value
    // then shows in the box, the label and column 1 of row 0, and exactly one band payload goes
    // out. Yellow text means the box is in step with its slider again.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(Named<QSlider>("Band1FrequencySlider")->value(), 254);
    EXPECT_EQ(box->text(), QStringLiteral("19460"));
    EXPECT_EQ(box->palette().color(QPalette::Text), QColor(Qt::yellow));
    EXPECT_EQ(Named<QLabel>("Band1FrequencyLabel")->text(), QStringLiteral("19460(Hz)"));
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("19460(Hz)"));
    EXPECT_EQ(Received(), std::vector<Bytes>{EqBandsPayload(0)});
}

TEST_F(EqualizerPanelTest, ABoxEmptiedAndEnteredIsRefusedLikeAnyTextThatIsNoNumber)
{
    // Three routes by which the gain box can become empty. Each route must then be refused on
    // Return in the same way.
    const struct
    {
        const char* how;
        std::function<void(QLineEdit*)> empty;
    } ways[] = {
        {"backspace over the selection",
         [](QLineEdit* box) {
             box->selectAll();
             QTest::keyClick(box, Qt::Key_Backspace);
         }},
        {"the box's own Delete (context menu)",
         [](QLineEdit* box) {
             box->selectAll();
             box->del();
         }},
        {"its text set from outside (screen reader)", [](QLineEdit* box) { box->setText({}); }},
    };
    Open();
    Use(ChannelSelection::CH1);
    equalizer->RefreshFromImage(0);
    Show();
    QLineEdit* box = Named<QLineEdit>("Band1GainText");
    QSlider* slider = Named<QSlider>("Band1GainSlider");
    // For each route: empty the box, press Return, and expect the range message. The slider must
    // keep its value, the box must stay red and nothing must be sent.
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        const int before = slider->value();
        box->setFocus();
        way.empty(box);
        ASSERT_EQ(box->text(), QString());
        // Old dialogs and received payloads are cleared just before Return, so only this Return's
        // effects are counted.
        dialogs.clear();
        ClearReceived();
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(dialogs.messageTexts(),
                  QStringList{QStringLiteral(
                      "The input number is beyound，Please type in number form -10 to 10！")});
        EXPECT_EQ(slider->value(), before);
        EXPECT_EQ(box->palette().color(QPalette::Text), QColor(Qt::red)) << "still being edited";
        EXPECT_TRUE(Received().empty());
        // A number then taken puts the box back in step with its slider.
        QTest::keyClicks(box, "3");
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(box->palette().color(QPalette::Text), QColor(Qt::yellow));
    }
}

TEST_F(EqualizerPanelTest, BandArrowMovesTheBarAndBypassGreysTheList)
{
    Use(ChannelSelection::CH1);
    equalizer->RefreshFromImage(0);
    Show();
    // MainRight_10 moves the band bar to PEQ2. Row 1 turns white with black text, and row 0 is
    // left with yellow text.
    QTest::mouseClick(Named<ArrowButton>("MainRight_10"), Qt::LeftButton);
    EXPECT_EQ(Named<QLabel>("Label5")->text(), QStringLiteral("PEQ2"));
    EXPECT_EQ(list->topLevelItem(1)->background(0).color(), QColor(Qt::white));
    EXPECT_EQ(list->topLevelItem(1)->foreground(0).color(), QColor(Qt::black));
    EXPECT_EQ(list->topLevelItem(0)->foreground(0).color(), QColor(255, 255, 0));

    // Bypass greys row 0's text to (182,182,183). It also disables the band slider and arrows,
    // lights Shape1_4 instead of Shape1_3, and unchecks EQActiveCheck.
    equalizer->Bypass();
    EXPECT_EQ(list->topLevelItem(0)->foreground(0).color(), QColor(182, 182, 183));
    EXPECT_FALSE(Named<QSlider>("Band1GainSlider")->isEnabled());
    EXPECT_FALSE(Named<ArrowButton>("MainLeft_1")->isEnabled());
    EXPECT_TRUE(Named<Lamp>("Shape1_4")->lit());
    EXPECT_FALSE(Named<Lamp>("Shape1_3")->lit());
    EXPECT_FALSE(Named<QCheckBox>("EQActiveCheck")->isChecked());
}

TEST_F(EqualizerPanelTest, SlopeListIgnoresTypedKeysAndSliderShowsTheCorner)
{
    Use(ChannelSelection::CH1);
    // The stored slope of 1 becomes the slope list's current index once LoadFromImage runs.
    group(0).highPass = {0, 1, 0, 3};
    filters->LoadFromImage(0);
    Show();
    QComboBox* slopes = Named<QComboBox>("HPFSlopeCombo");
    slopes->setFocus();
    // Typed keys must leave both the list's selection and the stored slope at 1.
    QTest::keyClicks(slopes, "-2");
    EXPECT_EQ(slopes->currentIndex(), 1);
    EXPECT_EQ(group(0).highPass.slope, 1);
    // Setting the slider directly, with no typing, shows 1025 Hz and stores corner 19 in the
    // group.
    Named<QSlider>("HPFCornerFrequencySlider")->setValue(19);
    EXPECT_EQ(Named<QLabel>("HPFCornerFrequencyLabel")->text(), QStringLiteral("1025(Hz)"));
    EXPECT_EQ(group(0).highPass.corner, 19);
}

TEST_F(EqualizerPanelTest, EveryNamedControlHasASpokenName)
{
    Show();
    // Any slider, edit box, arrow, combo, button or lamp that has an object name must also carry
    // an accessible name. Widgets without an object name are skipped.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QSlider*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<ArrowButton*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QAbstractButton*>(w) || qobject_cast<Lamp*>(w);
        if (control && !w->objectName().isEmpty()) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
        }
    }
    EXPECT_EQ(Named<QSlider>("Band1FrequencySlider")->accessibleName(),
              QStringLiteral("Band frequency (Hz)"));
    EXPECT_EQ(Named<QComboBox>("HPFSlopeCombo")->accessibleName(),
              QStringLiteral("High-pass slope"));
}

// Counts the paints it gets.
class PaintCounter : public QWidget
{
public:
    // Incremented on each paint event, so the test can tell whether painting happened.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// With both channels selected, one gain edit sends two block payloads, and a pause without input
// follows each one. The graph must still be painted during that time.
TEST_F(EqualizerPanelTest, WindowKeepsPaintingDuringTheBandBlockPause)
{
    Open();
    Use(ChannelSelection::Both);
    PaintCounter graph;
    graph.resize(200, 100);
    graph.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
    // Each redrawn signal from the response state schedules a repaint of the counter widget.
    QObject::connect(response.get(), &ResponseState::redrawn, &graph, [&graph] { graph.update(); });
    // Flushes pending events so that `before` already counts the paints caused by showing the
    // widget.
    QCoreApplication::processEvents();
    const int before = graph.paints;
    // Two block sends, each followed by its pause without input; the curve asked
    // for before the first one is painted before the edit returns.
    equalizer->SetSliderValue(Slider::Gain, 7);
    // At least one paint must have happened inside SetSliderValue, and exactly two payloads must
    // have gone out.
    EXPECT_GT(graph.paints, before);
    EXPECT_EQ(Received().size(), 2u);
}

} // namespace
} // namespace veltra::test
