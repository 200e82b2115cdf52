#pragma once
// The main window's widgets of the synchronisation. The processing banner Frame1 of the main
// window: caption, bar ProgressBar1 and the label "Processing", red on black, hidden until the
// synchronisation shows it. It only mirrors the banner's animation state.
#include <QGroupBox>

class QProgressBar;
class QLabel;

namespace veltra {

class BannerAnimation;
class SyncSession;

class ProcessingBanner : public QGroupBox
{
    Q_OBJECT
public:
    explicit ProcessingBanner(QWidget* parent = nullptr);

    // Follows the animation from now on.
    void bind(BannerAnimation& animation);
    void showState(bool visible, int barValue);

    QProgressBar* bar() const { return bar_; }

private:
    QProgressBar* bar_;
    QLabel* label_;
};

// The transfer progress bar Read24C512Progress (at 2880,1080, 7335 x 285
// twips, hidden except during transfers), following the session's progress.
QProgressBar* CreateRead24C512Progress(QWidget* parent, SyncSession& session);
// Makes an existing bar follow the session's progress state.
void BindProgressBar(QProgressBar& bar, SyncSession& session);

} // namespace veltra
