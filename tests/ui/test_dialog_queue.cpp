// The real message boxes: one asked for while another is open (a timer or the
// link reacting inside that box's own loop) waits until the open one is
// answered, instead of opening on top of it. The boxes are answered by a
// timer here, so nothing blocks.
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace veltra {
namespace {

QList<QMessageBox*> OpenBoxes()
{
    QList<QMessageBox*> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            open << box;
    return open;
}

TEST(DialogQueue, AMessageAskedForWhileAnotherIsOpenFollowsItInstead)
{
    QtDialogs dialogs;
    QStringList shown;
    qsizetype mostAtOnce = 0;
    bool secondAsked = false;
    Dialogs::Answer secondAnswer = Dialogs::Answer::Cancel;

    // Asks for the second box from inside the first one's loop.
    QTimer::singleShot(50, [&] {
        secondAsked = true;
        secondAnswer =
            dialogs.message(Dialogs::Icon::Warning, "Second", "second", Dialogs::Buttons::YesNo);
    });
    // Watches what is on screen and answers each box once the second was asked for.
    QTimer operatorHand;
    QObject::connect(&operatorHand, &QTimer::timeout, [&] {
        const QList<QMessageBox*> open = OpenBoxes();
        mostAtOnce = std::max(mostAtOnce, open.size());
        if (!secondAsked || open.isEmpty())
            return;
        QMessageBox* top = open.back();
        if (shown.isEmpty() || shown.back() != top->text())
            shown << top->text();
        top->done(top->text() == "second" ? QMessageBox::Yes : QMessageBox::Ok);
    });
    operatorHand.start(20);

    const auto firstAnswer =
        dialogs.message(Dialogs::Icon::Information, "First", "first", Dialogs::Buttons::Ok);
    operatorHand.stop();

    EXPECT_EQ(mostAtOnce, 1);
    EXPECT_EQ(shown.join(",").toStdString(), "first,second");
    EXPECT_EQ(firstAnswer, Dialogs::Answer::Ok);
    EXPECT_EQ(secondAnswer, Dialogs::Answer::Yes);
}

} // namespace
} // namespace veltra
