// What screen readers are told of changes that no focused control shows: values stepped with
// the arrows and the graph keys, the link lost and back, demonstration mode, a finished recall
// or store; and the band list's current row (which a view reports as focused) moving only
// while the list has the focus.
#include "RunningApplication.h"
#include "session/PresetNames.h"
#include "app/graph/GraphView.h"
#include "app/widgets/ArrowButton.h"
#include "app/widgets/Command3.h"
#include "support/HeardAnnouncements.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>

namespace veltra::test {
namespace {

class Announcements : public RunningApplication
{
protected:
    template <typename T = QWidget> T* Find(const char* name)
    {
        auto* w = main->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void FocusOn(QWidget* w)
    {
        main->activateWindow();
        w->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == w; }, 2000));
    }
    static QString Value(QWidget* w)
    {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Value);
    }

    void SetUp() override
    {
        RunningApplication::SetUp();
        events = std::make_unique<HeardAnnouncements>(main);
        ASSERT_TRUE(events->found()) << "the window has its announcer";
    }

    std::unique_ptr<HeardAnnouncements> events;
};

TEST_F(Announcements, AnArrowStepSaysTheValueItSet)
{
    auto* raise = Find<ArrowButton>("MainRight_1");
    auto* gain = Find<QSlider>("Band1GainSlider");
    const int before = gain->value();
    FocusOn(raise);
    QTest::keyClick(raise, Qt::Key_Space);
    ASSERT_NE(gain->value(), before);
    ASSERT_EQ(events->heard().size(), 1);
    EXPECT_EQ(events->heard().back(), "Band gain (dB): " + Value(gain));
    EXPECT_TRUE(Value(gain).endsWith("(dB)")) << Value(gain).toStdString();

    // The band arrows say which band is edited now; an output arrow its box.
    Find<ArrowButton>("MainRight_10")->click();
    EXPECT_EQ(events->heard().back(), "Edited band: PEQ2");
    auto* volume = main->outputArea()->findChild<QLineEdit*>("Text1_1");
    auto* louder = main->outputArea()->findChild<ArrowButton*>("MainRight_3");
    ASSERT_TRUE(volume && louder);
    louder->click();
    EXPECT_EQ(events->heard().back(), volume->accessibleName() + ": " + volume->text());
}

TEST_F(Announcements, AGraphKeySaysTheEditedBandsValues)
{
    auto* graph = Find<GraphView>("Picture1");
    FocusOn(graph);
    QTest::keyClick(graph, Qt::Key_Up);
    ASSERT_EQ(events->heard().size(), 1);
    const QString said = events->heard().back();
    EXPECT_TRUE(said.startsWith("PEQ1: ")) << said.toStdString();
    EXPECT_TRUE(said.contains(Find<QLineEdit>("Band1GainText")->text())) << said.toStdString();
    EXPECT_TRUE(said.contains(", Q ")) << said.toStdString();
}

TEST_F(Announcements, TheLinkLostBackAndDemonstrationAreSaid)
{
    main->ShowLinkLost(true);
    main->ShowLinkLost(true); // no news: said once
    main->ShowLinkLost(false);
    main->ShowDemonstration();
    EXPECT_EQ(events->heard(), QStringList({QString::fromUtf8("Offline: looking for the device…"),
                                            "Connected to the amplifier again",
                                            QString::fromUtf8("Demonstration — not connected")}));
    // The notification is where screen readers look for it.
    auto* announcer = main->findChild<Announcer*>("Announcements");
    ASSERT_NE(announcer, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(announcer)->role(), QAccessible::Notification);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(announcer)->text(QAccessible::Name),
              QString::fromUtf8("Demonstration — not connected"));
}

TEST_F(Announcements, AFinishedRecallAndStoreAreSaid)
{
    auto* recall = Find<QComboBox>("MusicEQDescriptionCombo");
    // Said as the lists name it, without the padding.
    const QString name = PresetNameText(app->context().image(), 3).trimmed();
    ASSERT_FALSE(name.isEmpty());
    emit recall->activated(2); // preset 3
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events->heard().isEmpty(); }, 20000));
    EXPECT_EQ(events->heard(), QStringList("Preset 3 recalled: " + name));

    events->clear();
    dialogs.texts = {QString("Jazz")};
    emit Find<QComboBox>("MusicEQSaveDescriptionCombo")->activated(1); // preset 2
    EXPECT_EQ(events->heard(), QStringList("Stored into preset 2: Jazz"));
}

// A view reports its new current cell as focused, whether it has the focus or not: the list's
// current row moves with the edited band only while the list has the focus.
TEST_F(Announcements, NextBandAndEqualiserOnLeaveTheBandListsCurrentRowAlone)
{
    auto* list = Find<QTreeWidget>("ListView2");
    QTreeWidgetItem* before = list->currentItem();
    auto* next = Find<ArrowButton>("MainRight_10");
    FocusOn(next);
    QTest::keyClick(next, Qt::Key_Space);
    QTest::keyClick(next, Qt::Key_Space);
    auto* on = Find<QPushButton>(ObjectNameOf(Command3::EqualiserOn).toLatin1().constData());
    FocusOn(on);
    QTest::keyClick(on, Qt::Key_Space);
    EXPECT_EQ(Find<QWidget>("Label5")->accessibleName(), "Edited band: PEQ3");
    EXPECT_EQ(list->currentItem(), before) << "no cell of an unfocused list made current";
    EXPECT_EQ(QApplication::focusWidget(), on);

    // Coming to the list, its current row is the edited band; keys move both.
    FocusOn(list);
    EXPECT_EQ(list->currentItem(), list->topLevelItem(2));
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentItem(), list->topLevelItem(3));
    EXPECT_EQ(Find<QWidget>("Label5")->accessibleName(), "Edited band: PEQ4");
}

} // namespace
} // namespace veltra::test
