#pragma once
// The device-finder window: a short progress count, then a search for the
// amplifier; when nothing is found the operator may retry, work without a device
// or quit. Both programs use it; the upgrade tool with its own texts and
// without ever showing it.
#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace veltra {

struct StartWindowTexts
{
    QString demo = "Demo(&D)";
    QString retry = "Retry(&R)";
    QString exit = "Exit(&E)";
    QString status = "Finding Device..please wait";
    QString bottomLabel; // the upgrade tool's "查找Morvik机器并联接"
};

class StartWindow : public QWidget
{
    Q_OBJECT
public:
    // search runs the device search (whose reactions call back into this window).
    StartWindow(StartWindowTexts texts, std::function<bool()> search, QWidget* parent = nullptr);

    // Parts of the found and not-found reactions that belong to this window.
    void AfterFound();    // Retry and Demo disabled, counter reset, timers stopped
    void AfterNotFound(); // Retry and Demo enabled

    QPushButton* demoButton() const { return demo_; }
    QPushButton* retryButton() const { return retry_; }
    QPushButton* exitButton() const { return exit_; }
    QLabel* statusLabel() const { return status_; }
    QProgressBar* progressBar() const { return progress_; }
    bool searching() const;

signals:
    void demoChosen();
    void exitChosen();

private:
    void Timer2Tick();
    void Timer1Tick();

    std::function<bool()> search_;
    QLabel* status_;
    QProgressBar* progress_;
    QPushButton *demo_, *retry_, *exit_;
    QTimer *timer1_, *timer2_;
    int startDelay_ = 0;
    int progressCount_ = 0;
    QString statusText_;
};

} // namespace veltra
