#pragma once
// One filter's region, FrameHighPass or FrameLowPass: the corner caption after
// "f", the corner slider between its arrows (MainLeft/MainRight 31 for the
// high-pass, 30 for the low-pass) with range captions, the slope list after
// "Slope" (typed keys are dropped), the On/Bypass pair with its lamps and the
// hidden check box LHPFActiveCheck. It shows what the CrossoverController holds
// and forwards moves and choices; the On/Bypass buttons report their Command3
// index so the main window's dispatch (and its busy guard) decides.
#include "app/equaliser/CrossoverController.h"
#include "app/widgets/Command3.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;

namespace veltra {

class TransferLocks;
class ArrowButton;
class OnBypassButtons;
class ValueLabel;

class CrossoverPanel : public QWidget
{
    Q_OBJECT
public:
    CrossoverPanel(CrossoverController& controller, PassKind kind, TransferLocks& locks,
                   QWidget* region);

    QSlider* slider() const { return slider_; }
    QComboBox* slopeList() const { return slopes_; }

signals:
    void command3Clicked(Command3 button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Render();

    CrossoverController& controller_;
    const PassKind kind_;
    ValueLabel* caption_ = nullptr;
    QSlider* slider_ = nullptr;
    ArrowButton* left_ = nullptr;
    ArrowButton* right_ = nullptr;
    QComboBox* slopes_ = nullptr;
    OnBypassButtons* onBypass_ = nullptr;
    QCheckBox* activeCheck_ = nullptr;
};

} // namespace veltra
