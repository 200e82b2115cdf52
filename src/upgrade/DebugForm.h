#pragma once
// The tool's only window, `debugform`: a status line and a progress bar. The panel of service
// buttons, lists and the command console lies outside the client area; Ctrl+Shift+D enlarges
// the window to show it.
#include "upgrade/UpgradeFlow.h"

#include <QWidget>

class QLabel;
class QProgressBar;

namespace veltra::upgrade {

class DebugForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kClientWidthTwips = 10275;
    static constexpr int kClientHeightTwips = 915;
    static constexpr int kPanelWidthTwips = 21600; // Command22 ends at 21375
    static constexpr int kPanelHeightTwips = 8760; // lstResults ends at 8580

    explicit DebugForm(UpgradeFlow& flow, QWidget* parent = nullptr);

    bool panelShown() const { return panelShown_; }
    void setPanelShown(bool shown);

signals:
    // The operator closes the window: the tool ends.
    void closeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildPanel();

    UpgradeFlow& flow_;
    QLabel* status_;
    QProgressBar* progress_;
    bool panelShown_ = false;
};

} // namespace veltra::upgrade
