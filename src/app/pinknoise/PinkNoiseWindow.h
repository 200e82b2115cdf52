#pragma once
// The pink-noise window Form2 "PinkNoise": On/Bypass buttons with lamps for the
// two generators, and the level with its arrows MainLeft_9 / MainRight_9 and
// its box Text1_0. Owned by the main window, not modal, off the task bar. It
// shows what the PinkNoiseController holds and forwards clicks, arrows and keys.
#include <QWidget>
#include <array>

class QLineEdit;

namespace veltra {

class ArrowButton;
class OnBypassButtons;
class PinkNoiseController;

class PinkNoiseWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidthTwips = 6660;
    static constexpr int kHeightTwips = 2460;

    PinkNoiseWindow(PinkNoiseController& controller, QWidget* owner);

    // Shows the owner's pink-noise window, creating it the first time. A window
    // that was closed loads its values again as it opens; an open one is raised.
    static PinkNoiseWindow* Open(PinkNoiseController& controller, QWidget* owner);

    QLineEdit* levelBox() const { return box_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Load();
    void Render();

    PinkNoiseController& controller_;
    std::array<OnBypassButtons*, 2> onBypass_{};
    QLineEdit* box_ = nullptr;
};

} // namespace veltra
