#pragma once
// The state of the processing banner Frame1 that transfers put up: shown, its
// bar ProgressBar1 counting up every 50 ms (ProcessTimer) and, when shown for a
// number of ticks, hidden after ticks × 1.5 s (Timer2). No widgets: the banner
// widget follows changed().
#include <QObject>

class QTimer;

namespace veltra {

class BannerAnimation : public QObject
{
    Q_OBJECT
public:
    struct State
    {
        bool visible = false;
        int barValue = 0;         // ProgressBar1
        int shapeBorderStyle = 0; // the hidden Shape4
        bool operator==(const State&) const = default;
    };

    explicit BannerAnimation(QObject* parent = nullptr);

    // Shows the banner and animates its bar until Hide or a later Show ends it.
    void Start();
    // Shows the banner for ticks × 1.5 s.
    void Show(int ticks);
    // Hides the banner and stops the bar at once.
    void Hide();

    State state() const { return state_; }

signals:
    void changed(bool visible, int barValue);

private:
    void ProcessTimerTick();
    void Timer2Tick();
    void Set(State state);

    QTimer* processTimer_;
    QTimer* timer2_;
    int countdown_ = 0;
    int counter_ = 0;
    State state_;
};

} // namespace veltra
