// Undo and redo change the image under windows that stay open: each shows what
// the image holds afterwards, not what it showed before.
#include "app/pinknoise/PinkNoiseWindow.h"
#include "app/shell/RunningApplication.h"
#include "app/widgets/ArrowButton.h"

#include <QAction>
#include <QLineEdit>

namespace veltra::test {
namespace {

using UndoOpenWindows = RunningApplication;

TEST_F(UndoOpenWindows, PinkNoiseWindowFollowsUndoAndRedoOfItsLevel)
{
    main->findChild<QAction*>("m_PinkNoise")->trigger();
    auto* window = main->findChild<PinkNoiseWindow*>();
    ASSERT_TRUE(window);
    auto* box = window->findChild<QLineEdit*>("Text1_0");
    auto* up = window->findChild<ArrowButton*>("MainRight_9");
    ASSERT_TRUE(box && up);
    const QString before = box->text();

    QTest::mouseClick(up, Qt::LeftButton);
    const QString raised = box->text();
    ASSERT_NE(raised, before);

    main->findChild<QAction*>("m_Undo")->trigger();
    EXPECT_EQ(box->text(), before);
    main->findChild<QAction*>("m_Redo")->trigger();
    EXPECT_EQ(box->text(), raised);
}

} // namespace
} // namespace veltra::test
