// The main window used by keyboard alone and through the accessibility interfaces that screen
// readers use, against the emulated amplifier.
#include "RunningApplication.h"
#include "app/graph/GraphView.h"
#include "app/shell/AboutWindow.h"
#include "app/widgets/ArrowButton.h"
#include "app/widgets/Lamp.h"
#include "device/ImageLayout.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <set>

namespace veltra::test {
namespace {

// Fixture over the running application and the emulated amplifier, with helpers that move the
// focus as the keyboard would and read back the records the amplifier received.
class KeyboardAccess : public RunningApplication
{
protected:
    // This can be null when no window of the application is active, so callers that dereference it
    // assert first.
    QWidget* Focused() const { return QApplication::focusWidget(); }

    // Presses Tab on the focused control; what has the focus then.
    QWidget* Tab(bool back = false)
    {
        // The key goes to whatever has the focus now, so the result reflects the widgets' own
        // focus handling and tab order.
        QTest::keyClick(Focused(), back ? Qt::Key_Backtab : Qt::Key_Tab);
        return Focused();
    }

    void FocusOn(const char* objectName)
    {
        auto* w = main->findChild<QWidget*>(objectName);
        ASSERT_NE(w, nullptr) << objectName;
        // The window is activated first so that the focus set below becomes the application's
        // focus widget. The change is waited for, up to 2000 ms, rather than assumed.
        main->activateWindow();
        // TabFocusReason makes the widget behave as if Tab had brought the focus, for example a
        // line edit selecting its text.
        w->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Focused() == w; }, 2000)) << objectName;
    }

    // Payloads the amplifier got that begin with head, once all that was sent is there.
    std::vector<std::vector<uint8_t>> Received(const std::vector<uint8_t>& head)
    {
        // This is checked before filtering, so a missing record means it was never sent, not that
        // it is still on its way. The EXPECT lets the test go on and report what did arrive.
        EXPECT_TRUE(amp.hasAllSentBy(app->context().channel()));
        std::vector<std::vector<uint8_t>> found;
        // Filtering is a prefix match, so a head of {0x01, 0x1A} keeps every equaliser record
        // whatever its channel byte.
        for (const auto& p : amp.emu->state().receivedPayloads())
            if (p.size() >= head.size() && std::equal(head.begin(), head.end(), p.begin()))
                found.push_back(p);
        return found;
    }
};

TEST_F(KeyboardAccess, TabFromTheChannelButtonsReachesEveryControlAndComesBack)
{
    FocusOn("Command1_0");
    QWidget* start = Focused();
    std::set<QWidget*> reached;
    // The walk is bounded at 300 presses and stops as soon as the focus comes back to the first
    // channel button.
    for (int presses = 0; presses < 300; ++presses) {
        QWidget* now = Tab();
        ASSERT_NE(now, nullptr);
        if (now == start)
            break;
        reached.insert(now);
    }
    // If the loop ran out without returning, the focus is circling a cycle that does not contain
    // the start.
    ASSERT_EQ(Focused(), start) << "the focus never came round: trapped somewhere";
    std::set<QString> names;
    for (QWidget* w : reached)
        names.insert(w->accessibleName());
    for (const char* name :
         {"Low-pass bypass", "High-pass slope", "Low-pass slope", "Limiter bypass",
          "Equaliser bands", "Response graph", "Previous band", "Next band", "Raise band gain"})
        EXPECT_TRUE(names.count(name)) << name;
    // Each arrow button the window shows and enables must lie on the Tab cycle. Hidden or disabled
    // arrows are skipped because Tab never lands on them.
    for (ArrowButton* arrow : main->findChildren<ArrowButton*>()) {
        if (arrow->isVisibleTo(main) && arrow->isEnabled()) {
            EXPECT_TRUE(reached.count(arrow)) << arrow->objectName().toStdString();
        }
    }
}

TEST_F(KeyboardAccess, SlopeListStillTakesNoTypedLetters)
{
    auto* slopes = main->findChild<QComboBox*>("HPFSlopeCombo");
    FocusOn("HPFSlopeCombo");
    const int before = slopes->currentIndex();
    // Typed text must not change the chosen slope, and the next line checks that the list keeps
    // the focus.
    QTest::keyClicks(slopes, "-2x");
    EXPECT_EQ(slopes->currentIndex(), before);
    EXPECT_EQ(Focused(), slopes);
    // Tab still leaves the list, so the list does not swallow it.
    EXPECT_NE(Tab(), slopes);
}

TEST_F(KeyboardAccess, ASlopeChosenWithAKeySendsItsRecordOncePerChannel)
{
    // The third byte of each record is the target channel. With channel button 2, CH1+CH2, one key
    // yields two records, CH1's first.
    const struct
    {
        const char* list;
        std::uint8_t code;
        int channelButton;
        std::vector<std::uint8_t> channels; // the target of each record sent
    } cases[] = {{"HPFSlopeCombo", 0x26, 0, {0}},
                 {"LPFSlopeCombo", 0x27, 1, {1}},
                 {"LPFSlopeCombo", 0x27, 2, {0, 1}}}; // CH1+CH2: CH1's, then copied to CH2
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " channel button " + std::to_string(c.channelButton));
        main->ChannelButtonClick(c.channelButton);
        auto* slopes = main->findChild<QComboBox*>(c.list);
        FocusOn(c.list);
        const int before = slopes->currentIndex();
        ClearReceived();
        // Down at the last entry would change nothing, so Up is used there; the ASSERT guarantees
        // one step actually happened.
        QTest::keyClick(slopes, before == slopes->count() - 1 ? Qt::Key_Up : Qt::Key_Down);
        ASSERT_NE(slopes->currentIndex(), before);
        std::vector<std::uint8_t> channels;
        for (const auto& record : Received({0x01, c.code}))
            channels.push_back(record.at(2));
        EXPECT_EQ(channels, c.channels);
    }
}

TEST_F(KeyboardAccess, ArrowsPressWithSpaceAndReturn)
{
    auto* gain = main->findChild<QSlider*>("Band1GainSlider");
    const int before = gain->value();
    FocusOn("MainRight_1");
    QTest::keyClick(Focused(), Qt::Key_Space);
    QTest::keyClick(Focused(), Qt::Key_Return);
    // Space and Return each press the arrow once, so the gain slider rises by two steps.
    EXPECT_EQ(gain->value(), before + 2);
    FocusOn("MainRight_10");
    QTest::keyClick(Focused(), Qt::Key_Space);
    EXPECT_EQ(main->findChild<QLabel*>("Label5")->text(), "PEQ2");
}

TEST_F(KeyboardAccess, FifthBandsGainChangedByKeysAloneSendsItsBlock)
{
    const ParameterImage& image = app->context().image();
    // This takes a fresh 33-byte copy of the working equaliser block each time it is called: 11
    // bands times 3 bytes of gain step, frequency index and Q index.
    const auto block = [&] {
        const auto& m = image.memory();
        const auto at = m.begin() + layout::Working(layout::slot::EqBand(0, 0));
        return std::vector<uint8_t>(at, at + 33);
    };
    const std::vector<uint8_t> before = block();

    // Tab from the channel buttons to the band list, four bands down, back to the graph.
    FocusOn("Command1_0");
    auto* list = main->findChild<QTreeWidget*>("ListView2");
    // Bounded at 40 presses so that a list left out of the Tab cycle fails the ASSERT rather than
    // hanging the test.
    for (int i = 0; i < 40 && Focused() != list; ++i)
        Tab();
    ASSERT_EQ(Focused(), list);
    // Four Downs from band 1 reach band 5, item 4 of the list, which the label shows as PEQ5.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(main->findChild<QLabel*>("Label5")->text(), "PEQ5");
    EXPECT_EQ(list->currentItem(), list->topLevelItem(4)) << "the reader is told the band";
    auto* graph = main->findChild<GraphView*>("Picture1");
    // Backtab, up to 20 times, walks back over the limiter's controls to the graph.
    for (int i = 0; i < 20 && Focused() != graph; ++i) // back past the limiter's controls
        Tab(true);
    ASSERT_EQ(Focused(), graph);

    ClearReceived();
    // Exactly one equaliser record must follow this single key.
    QTest::keyClick(graph, Qt::Key_Up); // one gain step up
    const auto sent = Received({0x01, 0x1A});
    ASSERT_EQ(sent.size(), 1u);
    std::vector<uint8_t> expected = before;
    // Band 5's gain byte is at offset 4 * 3 = 12 of the block. It is read as a signed step and
    // raised by one, so a step of 0 becomes 1.
    expected[4 * 3] = uint8_t(int8_t(before[4 * 3]) + 1);
    // The record is 0x01, 0x1A, channel 0x00, then the 33-byte block: 36 bytes in all.
    std::vector<uint8_t> payload{0x01, 0x1A, 0x00};
    payload.insert(payload.end(), expected.begin(), expected.end());
    EXPECT_EQ(sent[0], payload);
    // The factory's band block (gain step, frequency index, Q index per band) with band 5
    // raised from 0.0 to 0.2 dB.
    const std::vector<uint8_t> stated{0x01, 0x1A, 0x00, //
                                      0x00, 0x11, 0x0E, 0x00, 0x2B, 0x0E, 0x00, 0x44, 0x0E,
                                      0x00, 0x5E, 0x0E, 0x01, 0x77, 0x0E, 0x00, 0x91, 0x0E,
                                      0x00, 0xAB, 0x0E, 0x00, 0xC4, 0x0E, 0x00, 0xDE, 0x0E,
                                      0x00, 0xEF, 0x0E, 0x00, 0xF8, 0x0E};
    // The literal record pins the same result independently of the image: byte 15 is 0x01, one
    // step of 0.2 dB.
    EXPECT_EQ(sent[0], stated);
    // The working image itself holds the raised step, not only the record on the wire.
    EXPECT_EQ(block(), expected);
}

TEST_F(KeyboardAccess, GraphKeysStepFrequencyAndQAsADragWouldAndStopAtTheEnds)
{
    auto* graph = main->findChild<GraphView*>("Picture1");
    auto* frequency = main->findChild<QSlider*>("Band1FrequencySlider");
    auto* q = main->findChild<QSlider*>("Band1QfactorSlider");
    FocusOn("Picture1");
    const int f = frequency->value();
    QTest::keyClick(graph, Qt::Key_Right);
    QTest::keyClick(graph, Qt::Key_Right);
    QTest::keyClick(graph, Qt::Key_Left);
    // Right twice and Left once is a net step of one frequency index.
    EXPECT_EQ(frequency->value(), f + 1);
    const int width = q->value();
    QTest::keyClick(graph, Qt::Key_PageUp);
    EXPECT_EQ(q->value(), width + 1);
    QTest::keyClick(graph, Qt::Key_PageDown);
    QTest::keyClick(graph, Qt::Key_PageDown);
    // One PageUp and two PageDowns leave Q one step below where it started.
    EXPECT_EQ(q->value(), width - 1);
    for (int i = 0; i < 300; ++i)
        QTest::keyClick(graph, Qt::Key_Left);
    // Far more Left presses than are needed: the frequency index stops at 17 and goes no lower.
    EXPECT_EQ(frequency->value(), 17);
    for (int i = 0; i < 120; ++i)
        QTest::keyClick(graph, Qt::Key_PageDown);
    // Likewise Q stops at 4 however many PageDowns follow.
    EXPECT_EQ(q->value(), 4) << "the widest a side handle goes";
}

TEST_F(KeyboardAccess, GraphKeysAfterAMousePressOnAHandleStepOneGainStepAndNoMore)
{
    // A press grabs the handle well below its top; the keys that follow have no pointer.
    auto* graph = main->findChild<GraphView*>("Picture1");
    auto* handle = graph->findChild<QWidget*>("BandMid_0");
    ASSERT_NE(handle, nullptr);
    const QPoint middle(handle->width() / 2, handle->height() / 2);
    // Only the press and release matter here; the pointer does not move between them.
    QTest::mousePress(handle, Qt::LeftButton, {}, middle);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, middle);
    auto* gain = main->findChild<QSlider*>("Band1GainSlider");
    ASSERT_NE(gain, nullptr);
    FocusOn("Picture1");
    const int start = gain->value();
    const auto gainSent = [&] {
        const auto sent = Received({0x01, 0x1A});
        // Byte 3 is band 1's gain step, the first byte after the header. An empty list yields
        // -1000, a value no step reaches, so a missing record fails the comparison.
        return sent.empty() ? -1000 : int(int8_t(sent.back()[3]));
    };

    struct Case
    {
        Qt::Key key;
        int gain; // steps from the start, after the key
    };
    // Down, Down, Up end one step below the start. Right and Left then keep that gain, so they
    // change only the frequency, and each still sends the block with gain -1.
    for (const Case& c : {Case{Qt::Key_Down, -1}, Case{Qt::Key_Down, -2}, Case{Qt::Key_Up, -1},
                          Case{Qt::Key_Right, -1}, Case{Qt::Key_Left, -1}}) {
        ClearReceived();
        QTest::keyClick(graph, c.key);
        EXPECT_EQ(gain->value(), start + c.gain) << "after key " << c.key;
        EXPECT_EQ(gainSent(), start + c.gain) << "the amplifier's band 1 gain after key " << c.key;
    }
}

TEST_F(KeyboardAccess, ArrowsAreButtonsThatPressThroughTheAccessibilityInterface)
{
    auto* arrow = main->findChild<ArrowButton*>("MainRight_1");
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(arrow);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->role(), QAccessible::Button);
    EXPECT_EQ(spoken->text(QAccessible::Name), "Raise band gain");
    QAccessibleActionInterface* action = spoken->actionInterface();
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->actionNames().contains(QAccessibleActionInterface::pressAction()));
    auto* gain = main->findChild<QSlider*>("Band1GainSlider");
    const int before = gain->value();
    ClearReceived();
    // The press action raises the gain by one step and sends exactly one equaliser record, as a
    // click would.
    action->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(gain->value(), before + 1);
    EXPECT_EQ(Received({0x01, 0x1A}).size(), 1u);
    // After the action the arrow shows its grey picture again rather than staying lit.
    EXPECT_FALSE(arrow->bright()) << "back to its grey picture";
}

TEST_F(KeyboardAccess, LabelsAndSlidersSayTheirValuesInTheirUnits)
{
    auto* corner = main->findChild<QSlider*>("HPFCornerFrequencySlider");
    corner->setValue(19);
    // The caption's accessible name joins the label's meaning and the slider's value with its
    // unit.
    QAccessibleInterface* caption =
        QAccessible::queryAccessibleInterface(main->findChild<QLabel*>("HPFCornerFrequencyLabel"));
    EXPECT_EQ(caption->text(QAccessible::Name), "High-pass corner frequency: 1025(Hz)");
    QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(corner);
    EXPECT_EQ(slider->text(QAccessible::Value), "1025(Hz)");
    // The value interface reports the value in hertz, 1025, not the slider position 19.
    EXPECT_DOUBLE_EQ(slider->valueInterface()->currentValue().toDouble(), 1025);

    auto* attack = main->findChild<QSlider*>("MIC1AttackTimeSlider");
    attack->setValue(6);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(attack)->text(QAccessible::Value), "1.3(ms)");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(main->findChild<QLabel*>("MIC1AttackTimeLabel"))
                  ->text(QAccessible::Name),
              "Limiter attack time: 1.3(ms)");

    // Space on MainRight_10 moves the edited band, and the label then announces PEQ2.
    QTest::keyClick(main->findChild<QWidget*>("MainRight_10"), Qt::Key_Space);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(main->findChild<QLabel*>("Label5"))
                  ->text(QAccessible::Name),
              "Edited band: PEQ2");
    auto* gain = main->findChild<QSlider*>("Band1GainSlider");
    gain->setValue(-12);
    // A position of -12 at 0.2 dB per step is -2.4 dB.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(gain)->text(QAccessible::Value), "-2.4(dB)");
}

TEST_F(KeyboardAccess, PresetListsLetTheKeyboardOut)
{
    // Keys go where the operator's keys go: into the dropped-down part while it is open.
    const auto press = [&](Qt::Key key) { QTest::keyClick(main->windowHandle(), key); };
    const struct
    {
        const char* button;
        const char* list;
        // When this is true, the drop-down is hidden while the list itself stays and keeps the
        // focus.
        bool dropDownClosedFirst; // as a click beside the dropped-down part leaves it
        Qt::Key key;
        const char* focusAfter;
    } cases[] = {
        {"Command3_10", "MusicEQDescriptionCombo", false, Qt::Key_Escape, "Command3_10"},
        {"Command3_10", "MusicEQDescriptionCombo", true, Qt::Key_Escape, "Command3_10"},
        {"Command3_10", "MusicEQDescriptionCombo", true, Qt::Key_Tab, "Command3_11"},
        {"Command3_10", "MusicEQDescriptionCombo", true, Qt::Key_Backtab, "Command3_10"},
        {"Command3_11", "MusicEQSaveDescriptionCombo", false, Qt::Key_Escape, "Command3_11"},
        {"Command3_11", "MusicEQSaveDescriptionCombo", true, Qt::Key_Tab, "Command1_0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " key " + std::to_string(c.key) +
                     (c.dropDownClosedFirst ? " after the drop-down closed" : ""));
        auto* list = main->findChild<QComboBox*>(c.list);
        FocusOn(c.button);
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        ClearReceived();
        // The first Space must show both the list and its drop-down.
        press(Qt::Key_Space);
        ASSERT_TRUE(list->isVisible());
        ASSERT_TRUE(list->view()->isVisible()) << "dropped down";
        press(Qt::Key_Space);
        if (c.dropDownClosedFirst) {
            list->hidePopup();
            ASSERT_EQ(Focused(), list);
        }
        // Escape returns the focus to the opening button, Tab moves it to the next button, and
        // Backtab returns it to the opening button. Tab from the save list wraps round to the
        // first channel button.
        press(c.key);
        EXPECT_FALSE(list->view()->isVisible());
        EXPECT_FALSE(list->isVisible()) << "nothing left over the buttons";
        ASSERT_NE(Focused(), nullptr);
        EXPECT_EQ(Focused()->objectName(), c.focusAfter);
        // Leaving the list by any of these keys sends neither a recall record nor a store record.
        EXPECT_TRUE(Received({0x01, 0x29}).empty()) << "no preset recalled";
        EXPECT_TRUE(Received({0x01, 0x2A}).empty()) << "no preset stored";
    }
}

TEST_F(KeyboardAccess, ScreenReadersHearTheChannelAndWhatIsOnOrBypassed)
{
    const auto spoken = [&](const QString& objectName) {
        auto* w = main->findChild<QWidget*>(objectName);
        EXPECT_TRUE(w) << objectName.toStdString();
        return QAccessible::queryAccessibleInterface(w);
    };
    const auto checked = [&](const QString& button) {
        const QAccessible::State state = spoken(button)->state();
        EXPECT_TRUE(state.checkable) << button.toStdString();
        return bool(state.checked);
    };
    const QString channels[] = {"CH1", "CH2", "CH1+CH2"};
    // Button 0 is chosen last, so each button is seen both checked and unchecked.
    for (int chosen : {1, 2, 0}) {
        SCOPED_TRACE(channels[chosen].toStdString());
        main->findChild<QPushButton*>(QString("Command1_%1").arg(chosen))->click();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(checked(QString("Command1_%1").arg(i)), i == chosen);
            EXPECT_EQ(spoken(QString("Shape1_%1").arg(i))->text(QAccessible::Name),
                      channels[i] + (i == chosen ? " selected" : " not selected"));
        }
    }

    // What the lamp beside a button says: "lit" or "dark".
    const auto lamp = [&](const QString& button) {
        // Each lamp names its button's spoken name, then " lamp, ", then its state. The rest after
        // that prefix is returned, or "none" when no lamp matches, which fails every comparison.
        const QString name = spoken(button)->text(QAccessible::Name) + " lamp, ";
        for (Lamp* l : main->findChildren<Lamp*>())
            if (l->accessibleName().startsWith(name))
                return l->accessibleName().mid(name.size());
        return QString("none");
    };
    // In each pair the first button turns its section on and the second bypasses it.
    const char* const pairs[][2] = {{"Command3_0", "Command3_1"},  // equaliser
                                    {"Command3_2", "Command3_3"},  // limiter
                                    {"Command3_4", "Command3_5"},  // high-pass
                                    {"Command3_6", "Command3_7"}}; // low-pass
    for (const auto& pair : pairs) {
        for (bool on : {false, true}) {
            SCOPED_TRACE(std::string(pair[0]) + (on ? " on" : " bypassed"));
            auto* button = main->findChild<QPushButton*>(pair[on ? 0 : 1]);
            button->click();
            // Waits up to 5000 ms for the clicked button to read as checked before its partner and
            // the lamps are compared.
            ASSERT_TRUE(QTest::qWaitFor([&] { return checked(pair[on ? 0 : 1]); }, 5000));
            EXPECT_FALSE(checked(pair[on ? 1 : 0]));
            EXPECT_EQ(lamp(pair[0]), on ? "lit" : "dark");
            EXPECT_EQ(lamp(pair[1]), on ? "dark" : "lit");
        }
    }
}

TEST_F(KeyboardAccess, ReturnAndEnterPressTheFocusedButton)
{
    const struct
    {
        const char* button;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        ChannelSelection shown;
    } cases[] = {{"Command1_1", Qt::Key_Return, Qt::NoModifier, ChannelSelection::CH2},
                 {"Command1_2", Qt::Key_Enter, Qt::KeypadModifier, ChannelSelection::Both},
                 {"Command1_0", Qt::Key_Return, Qt::ControlModifier, ChannelSelection::Both}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        FocusOn(c.button);
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        QTest::keyClick(main->windowHandle(), c.key, c.modifiers);
        EXPECT_EQ(main->shownSelection(), c.shown);
        // The focus stays on the pressed button in each case.
        EXPECT_EQ(Focused()->objectName(), c.button);
    }

    // Return that picks a preset in the drop-down is the list's, not a press of whichever
    // button has the focus once the list is gone.
    FocusOn("Command3_10");
    ClearReceived();
    dialogs.clear();
    QTest::keyClick(main->windowHandle(), Qt::Key_Space);
    // Space opens the load list and Return picks the highlighted preset. The test then waits up to
    // 20000 ms for the locks to be free and the window to be enabled again.
    QTest::keyClick(main->windowHandle(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app->context().locks().busy() && main->isEnabled(); },
                                20000));
    EXPECT_EQ(Received({0x01, 0x29}).size(), 1u) << "one recall";
    EXPECT_FALSE(main->findChild<QComboBox*>("MusicEQDescriptionCombo")->isVisible());
    // Storing would open an input prompt, so no shown dialog may be of that kind.
    for (const auto& shown : dialogs.shown)
        EXPECT_NE(shown.kind, "input") << "nothing stored";
}

TEST_F(KeyboardAccess, AValueBoxIsReadyForTheNextNumberAfterEnterAndWhenFocused)
{
    auto* box = main->findChild<QLineEdit*>("Band1GainText");
    auto* gain = main->findChild<QSlider*>("Band1GainSlider");
    const auto wholeTextSelected = [](QLineEdit* b) {
        return QTest::qWaitFor(
            [&] { return !b->text().isEmpty() && b->selectedText() == b->text(); }, 2000);
    };
    FocusOn("Band1GainText");
    dialogs.clear();
    // The Backspaces delete the shown value from its end before 3 is typed.
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, "3");
    QTest::keyClick(box, Qt::Key_Return);
    // 3 dB at 0.2 dB per step is slider position 15.
    EXPECT_EQ(gain->value(), 15) << "3 dB";
    // After Return the whole text is selected, so the next digit replaces it instead of being
    // appended.
    EXPECT_TRUE(wholeTextSelected(box)) << box->text().toStdString();
    QTest::keyClicks(box, "2");
    QTest::keyClick(box, Qt::Key_Return);
    // 2 dB gives 10 steps; an appended digit would have produced another value.
    EXPECT_EQ(gain->value(), 10) << "2 dB replaced 3 dB: " << box->text().toStdString();
    EXPECT_TRUE(dialogs.shown.empty()) << "no warning";

    // Ctrl+A selects all in the band boxes and in the output boxes alike.
    for (const char* name : {"Band1GainText", "Text1_1"}) {
        SCOPED_TRACE(name);
        auto* b = main->findChild<QLineEdit*>(name);
        FocusOn(name);
        // End clears any selection that came with the focus, so the selection seen afterwards is
        // Ctrl+A's own.
        QTest::keyClick(b, Qt::Key_End);
        ASSERT_FALSE(b->hasSelectedText());
        QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(b->selectedText(), b->text());
    }

    // Clicked into, a box selects its text as it does when Tab brings the focus there.
    FocusOn("Command1_0");
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    EXPECT_EQ(Focused(), box);
    EXPECT_TRUE(wholeTextSelected(box));
}

TEST_F(KeyboardAccess, FocusStaysAtTheOperatorsControlAfterRecallStoreAndReconnect)
{
    const auto press = [&](Qt::Key key) { QTest::keyClick(main->windowHandle(), key); };
    // Waits up to 20000 ms until the count of {0x05, 0x2F, 0x02} records equals retrievals and the
    // application is idle with its window enabled.
    const auto settled = [&](std::size_t retrievals) {
        return QTest::qWaitFor(
            [&] {
                return amp.count({0x05, 0x2F, 0x02}) == retrievals &&
                       !app->context().locks().busy() && main->isEnabled();
            },
            20000);
    };

    // Recall preset 2 by keys alone: Load, Space, Down, Return.
    FocusOn("Command3_10");
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    ClearReceived();
    press(Qt::Key_Space);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    ASSERT_TRUE(settled(1));
    // Space, Down and Return recall preset 2, whose number is the record's third byte.
    EXPECT_EQ(Received({0x01, 0x29}), (std::vector<std::vector<uint8_t>>{{0x01, 0x29, 0x02}}));
    ASSERT_NE(Focused(), nullptr);
    EXPECT_EQ(Focused()->objectName(), "Command3_10");

    // Store into preset 1, named at the prompt.
    dialogs.texts.push_back(QString("Jazz"));
    FocusOn("Command3_11");
    press(Qt::Key_Space);
    press(Qt::Key_Return);
    // Store into preset 1: a single record ending in 0x01.
    EXPECT_EQ(Received({0x01, 0x2A}), (std::vector<std::vector<uint8_t>>{{0x01, 0x2A, 0x01}}));
    // The count expected is still one after the store.
    ASSERT_TRUE(settled(1));
    ASSERT_NE(Focused(), nullptr);
    EXPECT_EQ(Focused()->objectName(), "Command3_11");

    // Unplugged and plugged in again while the operator is at the gain box.
    FocusOn("Band1GainText");
    auto* status = main->findChild<QLabel*>("Label_LinkStatus");
    // Stopping the emulator shows the link status label. Starting it again brings the search back.
    amp.emu->stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !status->isHidden(); }, 5000));
    ASSERT_TRUE(amp.emu->start());
    // Found again, the image is retrieved whole while the window takes no input.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Reconnected means the label is hidden again, 129 {0x05, 0x2F, 0xFE} records have
            // been counted and the window takes input once more.
            return status->isHidden() && amp.count({0x05, 0x2F, 0xFE}) == 129 &&
                   !app->context().locks().busy() && main->isEnabled();
        },
        20000));
    ASSERT_NE(Focused(), nullptr);
    EXPECT_EQ(Focused()->objectName(), "Band1GainText");
}

TEST_F(KeyboardAccess, TheLimiterBesideTheGraphFollowsItInTheTabOrder)
{
    FocusOn("Picture1");
    // Tab from the graph reaches the limiter's first control, and Backtab returns to the graph.
    EXPECT_EQ(Tab()->accessibleName(), "Limiter on");
    EXPECT_EQ(Tab(true)->accessibleName(), "Response graph");
    FocusOn("MainDown_4"); // the limiter's last control
    // The limiter's last control hands the focus on to the band list.
    EXPECT_EQ(Tab()->accessibleName(), "Equaliser bands");
}

TEST_F(KeyboardAccess, ArrowsOfTheBandsSayQAsQ)
{
    const std::pair<const char*, const char*> arrows[] = {{"MainLeft_2", "Lower band Q"},
                                                          {"MainRight_2", "Raise band Q"},
                                                          {"MainLeft_0", "Lower band frequency"},
                                                          {"MainRight_1", "Raise band gain"}};
    for (const auto& [name, spoken] : arrows)
        EXPECT_EQ(main->findChild<QWidget*>(name)->accessibleName(), spoken);
}

// WCAG's relative luminance of a colour.
double Luminance(QColor colour)
{
    // Each sRGB channel is made linear: a straight division below 0.04045, a power curve above it.
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // Green weighs most, so white gives 1 and black gives 0.
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

TEST_F(KeyboardAccess, AboutTextStandsOutFromItsBlackFace)
{
    AboutWindow about(main);
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    const QImage face = about.grab().toImage();
    const QRect text = about.findChild<QLabel*>("Label1")->geometry();
    // These start at the opposite extremes so that any pixel lowers darkest and raises brightest.
    double darkest = 1, brightest = 0;
    for (int y = text.top(); y <= text.bottom(); ++y)
        for (int x = text.left(); x <= text.right(); ++x) {
            const double l = Luminance(face.pixelColor(x, y));
            darkest = std::min(darkest, l);
            brightest = std::max(brightest, l);
        }
    // This is the contrast ratio of the brightest to the darkest pixel within the label. White on
    // black gives 1.05 / 0.05 = 21; 4.5 is the floor.
    EXPECT_GE((brightest + 0.05) / (darkest + 0.05), 4.5);
    about.close();
}

TEST_F(KeyboardAccess, PinkNoiseWindowClosesWithEscapeOrItsOwnButton)
{
    const auto open = [&] {
        main->findChild<QAction*>("m_PinkNoise")->trigger();
        auto* window = main->findChild<QWidget*>("Form2");
        EXPECT_NE(window, nullptr);
        return window;
    };
    QWidget* window = open();
    ASSERT_TRUE(window->isVisible());
    auto* box = window->findChild<QWidget*>("Text1_0");
    box->setFocus();
    // Escape in the window's text box hides the whole window.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());

    window = open();
    ASSERT_TRUE(window->isVisible());
    auto* close = window->findChild<QPushButton*>("cmdClose");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->accessibleName(), "Close pink noise window");
    // The close button must be reachable by Tab, and Space presses it.
    EXPECT_TRUE(close->focusPolicy() & Qt::TabFocus);
    QTest::keyClick(close, Qt::Key_Space);
    EXPECT_FALSE(window->isVisible());
    // Closing the pink noise window leaves the main window shown.
    EXPECT_TRUE(main->isVisible());
}

TEST_F(KeyboardAccess, CtrlQClosesTheWindowWithItsExitSave)
{
    ParameterImage& image = app->context().image();
    // A byte is changed in the image, and after the window closes the saved file must hold it at
    // the same offset.
    image.SetByte(600, 77);
    main->activateWindow();
    // Ctrl+Q closes the window through its exit path, which writes the image to the folder.
    QTest::keyClick(main, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(main->isVisible());
    QFile file(folder.path() + "/SST25VF04.bin");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(uint8_t(file.readAll().at(600)), 77);
}

} // namespace
} // namespace veltra::test
