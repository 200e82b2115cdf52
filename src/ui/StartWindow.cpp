/*
 * Builds a frameless black start window with a title, a status line, a progress bar and Demo,
 * Retry and Exit buttons, and runs the device search from two timers. Timer2 gives a two-tick
 * start delay, then hands over to Timer1, which advances the bar one step per tick and calls the
 * search callback after 100 ticks. The callback's reactions are expected to call AfterFound or
 * AfterNotFound. Retry restarts only Timer1, so later attempts skip the start delay. The search
 * starts from the constructor, whether or not the window is ever shown.
 */
#include "ui/StartWindow.h"

#include "ui/Twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace veltra {

StartWindow::StartWindow(StartWindowTexts texts, std::function<bool()> search, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool), search_(std::move(search))
{
    setObjectName("Form18");
    setWindowTitle("欢迎使用 Taluna ");
    setAccessibleName("Start window: looking for the amplifier");
    setFixedSize(TwipsToPixels(7710), TwipsToPixels(3045));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);

    auto* title = new QLabel("Corvane Signal Management System", this);
    title->setObjectName("Label2_0");
    QFont font("Tahoma", 18, QFont::Bold);
    title->setFont(font);
    title->setStyleSheet("color: yellow; background: transparent;");
    title->adjustSize();
    // Where Tahoma is missing a wider face stands in: keep the title inside the window.
    while (title->width() > width() - 2 * TwipsToPixels(360) && font.pointSize() > 8) {
        font.setPointSize(font.pointSize() - 1);
        title->setFont(font);
        title->adjustSize();
    }
    title->move(TwipsToPixels(720), TwipsToPixels(600));

    // The status line is seen from the start, already with its searching text.
    statusText_ = texts.status;
    status_ = new QLabel(statusText_, this);
    status_->setObjectName("Label3");
    status_->setStyleSheet("color: red; background: transparent;");
    status_->setAlignment(Qt::AlignCenter);
    status_->adjustSize();
    status_->move(TwipsToPixels(3547), TwipsToPixels(1440));

    progress_ = new QProgressBar(this);
    progress_->setObjectName("ProgressBar1");
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    progress_->setAccessibleName("Start-up progress");
    progress_->setGeometry(TwipsRect(135, 2040, 7335, 255));

    auto makeButton = [this](const QString& name, const QString& text, int left) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setGeometry(TwipsRect(left, 2520, 975, 375));
        b->setStyleSheet("background-color: rgb(173, 216, 230);");
        return b;
    };
    demo_ = makeButton("DemoCmd", texts.demo, 4320);
    retry_ = makeButton("RetryCmd", texts.retry, 5400);
    exit_ = makeButton("ExitCmd", texts.exit, 6480);
    // Only Exit works while the count runs; AfterNotFound enables the other two.
    demo_->setEnabled(false);
    retry_->setEnabled(false);
    // The bottom label exists only when the texts give one; the default texts leave it empty.
    if (!texts.bottomLabel.isEmpty()) {
        auto* bottom = new QLabel(texts.bottomLabel, this);
        bottom->setObjectName("Label1");
        bottom->setStyleSheet("color: yellow; background: transparent;");
        bottom->move(TwipsToPixels(120), TwipsToPixels(2520));
    }

    timer1_ = new QTimer(this);
    timer1_->setObjectName("Timer1");
    // Timer1 then fires about as fast as the event loop allows, so the 100 steps pass quickly.
    timer1_->setInterval(1);
    timer2_ = new QTimer(this);
    timer2_->setObjectName("Timer2");
    timer2_->setInterval(10);
    connect(timer1_, &QTimer::timeout, this, &StartWindow::Timer1Tick);
    connect(timer2_, &QTimer::timeout, this, &StartWindow::Timer2Tick);

    // Retry disables itself so a second click cannot start a parallel count. progressCount_ was
    // already reset to 0 when the previous run ended.
    connect(retry_, &QPushButton::clicked, this, [this] {
        retry_->setEnabled(false);
        timer1_->start();
    });
    connect(demo_, &QPushButton::clicked, this, &StartWindow::demoChosen);
    connect(exit_, &QPushButton::clicked, this, &StartWindow::exitChosen);

    // Without a primary screen the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Load: the start delay runs at once.
    startDelay_ = 0;
    timer2_->start();
}

bool StartWindow::searching() const
{
    return timer1_->isActive() || timer2_->isActive();
}

void StartWindow::Timer2Tick()
{
    // Tick 1 refreshes the status text and tick 2 resets the counter and hands over to Timer1, so
    // the delay is two 10 ms intervals.
    ++startDelay_;
    if (startDelay_ % 2 == 1) {
        status_->setText(statusText_);
        status_->adjustSize();
    }
    if (startDelay_ == 2) {
        startDelay_ = 0;
        timer2_->stop();
        // Timer1Tick shows the status again on its first tick.
        status_->hide();
        timer1_->start();
    }
}

void StartWindow::Timer1Tick()
{
    // The bar is set before the count increments, so it shows 0 to 99. On the 100th tick the count
    // reaches 100 and the search runs, leaving the bar at 99.
    progress_->setValue(progressCount_);
    ++progressCount_;
    status_->setText(statusText_);
    status_->adjustSize();
    status_->show();
    if (progressCount_ >= 100) {
        progressCount_ = 0;
        status_->hide();
        // Both timers are stopped before search_ runs, so searching() is false inside the callback
        // and in the reactions it triggers. The callback's bool result is ignored.
        timer1_->stop();
        search_();
    }
}

void StartWindow::AfterFound()
{
    retry_->setEnabled(false);
    demo_->setEnabled(false);
    // Resetting the delay counter means a later Timer2 run starts again from its first tick.
    startDelay_ = 0;
    timer1_->stop();
    timer2_->stop();
}

// Only the buttons change here: Timer1Tick already stopped its timer before calling the search.
void StartWindow::AfterNotFound()
{
    demo_->setEnabled(true);
    retry_->setEnabled(true);
}

} // namespace veltra
