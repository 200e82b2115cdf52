#pragma once
// The main window Form1: the regions the panels fill, the menus, the channel
// buttons and their lamps, the preset lists. What its actions do is the
// MainController's; the window forwards them and shows its signals.
#include "app/graph/GraphDrag.h"
#include "app/graph/GraphModel.h"
#include "app/shell/MainController.h"
#include "app/widgets/Command3.h"
#include "app/widgets/Zoom.h"
#include "session/AppContext.h"
#include "session/ChannelSelection.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <map>
#include <optional>

class QAction;
class QActionGroup;
class QComboBox;
class QKeyEvent;
class QScrollArea;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace veltra {

class GraphView;
class Lamp;
class StateButton;
class ValueLabel;
class WidgetScaler;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    static QString Caption() { return "Corvane Signal Management System - VELTRAMKII Ver1.1.3"; }

    MainWindow(AppContext& ctx, MainController& controller, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Start-up steps: band rows, preset lists, then the controller's load. The
    // synchronisation's countdown is started by its owner right after.
    void Load();
    // Brings every control up to date from the image.
    void RefreshFromImage() { controller_.Refresh(); }
    // A panel's part of the refresh: called with the group whose values to show.
    void addRefresher(std::function<void(int group)> refresher);
    // Called with the selection after the indicators are set (panels lock boxes).
    void addSelectionListener(std::function<void(ChannelSelection)> listener);

    void ChannelButtonClick(int index);
    void Command3Click(Command3 button);
    // Each button and menu item has one action: a second registration throws
    // std::logic_error instead of silently replacing the first.
    void setCommand3Action(Command3 button, std::function<void()> action);
    void setMenuAction(const QString& objectName, std::function<void()> action);
    // Lays the controls out for the window's size and the zoom: the centring width offset of
    // the fixed layout, then everything scaled by the zoom's factor.
    void ArrangeControls();
    int widthOffset() const { return widthOffset_; }
    // The View menu's zoom, kept in the settings.
    void SetZoom(Zoom zoom);
    Zoom zoom() const { return zoom_; }
    // What the layout is scaled by now (for "Fit to window", what the window's size gives).
    double zoomFactor() const;
    void FillPresetLists(bool clearFirst);
    // What choosing preset k (1..10) in the recall or the store list does.
    void setPresetListActions(std::function<void(int)> recall, std::function<void(int)> store);
    void showPresetName(const QString& name);
    // Takes and gives back the controls while the amplifier is busy; the focus stays put.
    void EnableControls(bool enabled);
    // The link to the amplifier is lost (true) or back (false).
    void ShowLinkLost(bool lost);
    // Running without an amplifier: the window says so.
    void ShowDemonstration();

    QWidget* area() const { return area_; }
    QWidget* outputArea() const { return outputArea_; }
    QProgressBar* readProgress() const { return readProgress_; }
    // The menu-bar clock's text.
    void ShowClock(const QString& text);
    std::optional<ChannelSelection> shownSelection() const { return controller_.shownSelection(); }
    GraphModel& graphModel() { return graphModel_; }
    GraphDrag& graphDrag() { return graphDrag_; }
    GraphView* graph() const { return graph_; }

signals:
    void monitorRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void BuildViewMenu();
    void FitWindowToZoom();
    // The window's smallest size for the zoom.
    void SetMinimumForZoom();
    void BuildRegions();
    QWidget* Region(const QString& name, const QString& title, int left, int top, int width,
                    int height);
    QPushButton* Command3Button(Command3 button, const QString& caption, QWidget* parent, int left,
                                int top);
    // Once the panels are in: the limiter's controls follow the graph in the Tab order.
    void PlaceLimiterInTabOrder();
    void ShowSelection(ChannelSelection selection);
    void HidePresetLists();
    void PresetListChosen(QComboBox* list, int index);
    // Hides an open preset list and gives the focus back to the button that opened it.
    void ClosePresetList(QComboBox* list);
    // A key pressed on a preset list while it is not dropped down; true when it stops there.
    bool PresetListKey(QComboBox* list, const QKeyEvent& key);

    AppContext& ctx_;
    MainController& controller_;
    GraphModel graphModel_;
    GraphDrag graphDrag_{graphModel_, {}};
    QWidget* area_ = nullptr;
    GraphView* graph_ = nullptr;
    QWidget* outputArea_ = nullptr;
    QProgressBar* readProgress_ = nullptr;
    QTreeWidget* bandList_ = nullptr;
    QPushButton* recallButton_ = nullptr;
    QPushButton* storeButton_ = nullptr;
    QComboBox* recallList_ = nullptr;
    QComboBox* storeList_ = nullptr;
    ValueLabel* presetLabel_ = nullptr;
    ValueLabel* linkStatus_ = nullptr;
    QScrollArea* scroller_ = nullptr;
    WidgetScaler* scaler_ = nullptr;
    QActionGroup* zoomChoices_ = nullptr;
    Zoom zoom_ = Zoom::Percent100;
    bool arranging_ = false;
    QAction* clock_ = nullptr;
    std::array<StateButton*, 3> channelButtons_{};
    std::array<Lamp*, 3> lamps_{};
    std::map<Command3, std::function<void()>> command3Actions_;
    std::function<void(int)> recallAction_;
    std::function<void(int)> storeAction_;
    std::map<QString, std::function<void()>> menuActions_;
    int widthOffset_ = 0;
    QPointer<QWidget> keptFocus_;
};

} // namespace veltra
