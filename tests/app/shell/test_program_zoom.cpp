// The zoom of the whole program: the menus, the other windows and dialogs and the sliders'
// handles and grooves grow with the controls; the preset lists show every preset; "Fit to
// window" goes below 100 % on a small screen; the focus mark shows at every zoom.
#include "RunningApplication.h"
#include "app/equaliser/FilterPreviewWindow.h"
#include "app/shell/AboutWindow.h"
#include "app/widgets/ApplicationZoom.h"
#include "app/widgets/ArrowButton.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyleOptionSlider>
#include <fstream>

namespace veltra::test {
namespace {

// Each test drives the started program through its main window, main, and leaves it at 100 % on
// the way out.
class ProgramZoom : public RunningApplication
{
protected:
    // The zoom is kept in the user's settings: the next test starts at 100 % again.
    void TearDown() override
    {
        // With no main window there is nothing to reset, and the base teardown still runs.
        if (main)
            main->SetZoom(Zoom::Percent100);
        RunningApplication::TearDown();
    }

    // Looks up a named child of the main window. A missing child fails the test with its name, but
    // the test goes on with the null pointer returned.
    template <typename T = QWidget> T* Find(const char* name)
    {
        auto* w = main->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // What the program's own windows and Qt's dialogs measure at the zoom now.
    struct Sizes
    {
        // The height the menu bar asks for, in pixels. The style adds margins that do not grow
        // with the zoom.
        int menuBar;
        double menuPoints;
        // The window that m_PinkNoise opens (object name Form2), and its close button's geometry
        // inside it.
        QSize pinkNoise;
        QRect pinkNoiseClose;
        QSize about;
        double messagePoints;
        double inputPoints;
        double filePoints;
        QSize preview;
        // The handle and groove as the style places them for the first band's gain slider.
        QRect handle;
        QRect groove;
    };
    // Opens and closes each window in turn, so one measure leaves nothing open behind it. The
    // dialogs are made on the stack with the main window as parent, read, and destroyed at once.
    Sizes Measure()
    {
        Sizes s{};
        s.menuBar = main->menuBar()->sizeHint().height();
        s.menuPoints = Find<QMenu>("m_System")->font().pointSizeF();
        // Triggering the action shows Form2. The window is then found by its object name.
        main->findChild<QAction*>("m_PinkNoise")->trigger();
        QWidget* pink = main->findChild<QWidget*>("Form2");
        EXPECT_TRUE(pink && pink->isVisible());
        s.pinkNoise = pink->size();
        s.pinkNoiseClose = pink->findChild<QPushButton*>("cmdClose")->geometry();
        pink->close();
        s.about = AboutWindow(main).size();
        s.messagePoints = QMessageBox(main).font().pointSizeF();
        s.inputPoints = QInputDialog(main).font().pointSizeF();
        s.filePoints = QFileDialog(main).font().pointSizeF();
        // The preview window comes last, because PreviewSize waits until it has gone again.
        s.preview = PreviewSize();
        auto* slider = Find<QSlider>("Band1GainSlider");
        // The option gets the slider's orientation, range and value, so the style puts the handle
        // where the slider itself draws it.
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = option.sliderValue = slider->value();
        option.subControls = QStyle::SC_All;
        s.handle = slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                   QStyle::SC_SliderHandle, slider);
        s.groove = slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                   QStyle::SC_SliderGroove, slider);
        return s;
    }

    // Writes a one-filter text file in the test's folder and pushes its path onto dialogs.texts
    // before the import is triggered. It reads the preview window's size, then cancels the
    // preview.
    QSize PreviewSize()
    {
        const std::string path = folder.file("one.txt");
        std::ofstream(path) << "Filter 1: ON PK Fc 500 Hz Gain 6 dB Q 2\n";
        dialogs.texts.push_back(QString::fromStdString(path));
        main->findChild<QAction*>("m_ImportFilters")->trigger();
        auto* preview = main->findChild<FilterPreviewWindow*>();
        EXPECT_NE(preview, nullptr);
        // An empty size is returned when no preview opened; the failure is already recorded.
        if (!preview)
            return {};
        const QSize size = preview->size();
        preview->findChild<QPushButton*>("FilterPreviewCancel")->click();
        // Waits until the preview is gone, so the next Measure cannot find the closing window.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !main->findChild<FilterPreviewWindow*>(); }));
        return size;
    }
};

TEST_F(ProgramZoom, MenusWindowsDialogsAndSliderPartsGrowWithTheControls)
{
    ASSERT_EQ(main->zoom(), Zoom::Percent100);
    const Sizes at100 = Measure();
    main->SetZoom(Zoom::Percent200);
    EXPECT_DOUBLE_EQ(ApplicationZoom::instance().factor(), 2.0);
    const Sizes at200 = Measure();

    EXPECT_GE(at200.menuBar, 1.5 * at100.menuBar); // its margins are the style's
    EXPECT_DOUBLE_EQ(at200.menuPoints, 2 * at100.menuPoints);
    // The window and its close button scale exactly. A 400 x 300 window must measure 800 x 600.
    EXPECT_EQ(at200.pinkNoise, 2 * at100.pinkNoise);
    EXPECT_EQ(at200.pinkNoiseClose.size(), 2 * at100.pinkNoiseClose.size());
    EXPECT_EQ(at200.pinkNoiseClose.topLeft(), 2 * at100.pinkNoiseClose.topLeft());
    // The About window is checked against its designed size at both zooms, not only against the
    // 100 % measure.
    EXPECT_EQ(at200.about, 2 * AboutWindow::DesignedSize());
    EXPECT_EQ(at100.about, AboutWindow::DesignedSize());
    EXPECT_DOUBLE_EQ(at200.messagePoints, 2 * at100.messagePoints);
    EXPECT_DOUBLE_EQ(at200.inputPoints, 2 * at100.inputPoints);
    EXPECT_DOUBLE_EQ(at200.filePoints, 2 * at100.filePoints);
    EXPECT_GE(at200.preview.width(), 2 * 640);
    // As tall as zoomed, unless the screen has not the room: then it scrolls.
    EXPECT_GE(at200.preview.height(),
              std::min(2 * 620,
                       int(QGuiApplication::primaryScreen()->availableGeometry().height() * 0.9)));
    // One pixel is allowed for rounding. An 11 px handle at 100 % passes with 21 px or more at 200
    // %.
    EXPECT_GE(at200.handle.width(), 2 * at100.handle.width() - 1);
    EXPECT_GE(at200.handle.height(), 2 * at100.handle.height() - 1);
    EXPECT_GE(at200.groove.height(), 2 * at100.groove.height() - 1);

    // Back at 100 %, everything is as it was.
    main->SetZoom(Zoom::Percent100);
    // The way back must match the first measure exactly, to the pixel.
    const Sizes again = Measure();
    EXPECT_EQ(again.menuBar, at100.menuBar);
    EXPECT_EQ(again.pinkNoise, at100.pinkNoise);
    EXPECT_EQ(again.handle, at100.handle);
    EXPECT_EQ(again.groove, at100.groove);
}

TEST_F(ProgramZoom, ThePresetListShowsAllTenPresetsAt200PercentWithoutFillBoxes)
{
    main->SetZoom(Zoom::Percent200);
    // Recalling a preset opens the preset list's popup. It opens asynchronously, so the test waits
    // up to 2 s for its view.
    main->Command3Click(Command3::RecallPreset);
    auto* list = Find<QComboBox>("MusicEQDescriptionCombo");
    QAbstractItemView* view = list->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, 2000));
    ASSERT_EQ(list->count(), 10);
    // The tenth row's rectangle must lie inside the popup's viewport, from its top to its bottom.
    const QRect last = view->visualRect(list->model()->index(9, 0));
    EXPECT_LE(last.bottom(), view->viewport()->height()) << "the tenth preset is in view";
    EXPECT_GE(last.top(), 0);
    // No preset text may carry a NUL character.
    for (int i = 0; i < list->count(); ++i)
        EXPECT_FALSE(list->itemText(i).contains(QChar(0))) << i;
    // Escape closes the list without recalling anything.
    QTest::keyClick(view, Qt::Key_Escape);
}

TEST_F(ProgramZoom, FitToWindowGoesBelowFullSizeOnA1024By768Screen)
{
    main->SetZoom(Zoom::FitToWindow);
    // The resize is applied asynchronously, so the test waits for the exact size. Only then is the
    // layout redone for the new size.
    main->resize(1024, 768);
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->size() == QSize(1024, 768); }, 2000));
    QApplication::processEvents();
    main->ArrangeControls();
    // At 1024 x 768, fitting the window must shrink the controls below full size.
    EXPECT_LT(main->zoomFactor(), 1.0);
    auto* scroller = Find<QScrollArea>("Form1Scroller");
    EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroller->verticalScrollBar()->isVisible());
    // The last controls on the right and at the bottom are whole in view.
    const QRect view = scroller->viewport()->rect();
    for (const char* name : {"Command3_7", "MIC1KneeSlider", "FrameOutput"}) {
        QWidget* w = Find(name);
        // The control's rectangle is mapped into the scroller's viewport coordinates. That lets
        // the check compare it with the viewport's own rectangle.
        const QRect place(w->mapTo(scroller->viewport(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(view.contains(place)) << name;
    }
}

// The focus mark at the edge of a control that has the keyboard focus: at least 2 px (twice
// as much at 200 %) of the ring's colour, and none without the focus.
TEST_F(ProgramZoom, TheFocusMarkIsAThickRingAtEveryZoom)
{
    const QColor ring(0, 60, 170);
    // Grabs the widget and reads the pixel in column x, halfway down its height.
    const auto edge = [&](QWidget* w, int x) {
        return QColor(w->grab().toImage().pixel(x, w->height() / 2));
    };
    for (Zoom zoom : {Zoom::Percent100, Zoom::Percent200}) {
        main->SetZoom(zoom);
        // The ring is 2 px thick at 100 % and 4 px at 200 %. At 200 % the columns 0 to 3 and w-4
        // to w-1 must all be the ring's colour.
        const int width = zoom == Zoom::Percent100 ? 2 : 4;
        for (const char* name : {"Command1_1", "Band1GainSlider", "MainRight_1"}) {
            QWidget* w = Find(name);
            main->activateWindow();
            main->setAttribute(Qt::WA_KeyboardFocusChange); // as after a Tab
            w->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&] { return w->hasFocus(); }, 2000)) << name;
            for (int x = 0; x < width; ++x) {
                EXPECT_EQ(edge(w, x), ring) << name << " at " << x;
                EXPECT_EQ(edge(w, w->width() - 1 - x), ring) << name << " at -" << x;
            }
            // The column just inside the ring must be white.
            EXPECT_EQ(edge(w, width), QColor(Qt::white)) << name << ": the ring's light line";
            // Focus moves to Picture1, and the widget's first column must no longer be the ring's
            // colour.
            Find("Picture1")->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !w->hasFocus(); }, 2000));
            EXPECT_NE(edge(w, 0), ring) << name << " without the focus";
        }
    }
}

} // namespace
} // namespace veltra::test
