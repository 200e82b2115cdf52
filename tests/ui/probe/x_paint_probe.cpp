// Starts as the programs do on an X display, paints one small patch of a window in one
// colour after another, and reads each back from the X server: what is painted must reach
// the screen every time, also where the previous paint has just been sent.
// Prints the toolkit's shared-memory switch as the programs leave it; exits 0 when every
// colour arrived, 1 when one did not, 2 when there is no X display.
#include "ui/DisplaySetup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <cstdio>

namespace {

class Patch : public QWidget
{
public:
    QColor colour = Qt::white;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        painter.fillRect(QRect(20, 20, 40, 12), colour);
    }
};

void Pump(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char** argv)
{
    veltra::PrepareDisplay();
    QApplication app(argc, argv);
    std::printf("QT_XCB_NO_MITSHM=%s\n", qgetenv("QT_XCB_NO_MITSHM").constData());
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::printf("not on X: %s\n", qPrintable(QGuiApplication::platformName()));
        return 2;
    }
    Patch window;
    window.resize(120, 60);
    window.show();
    Pump(300);
    int failures = 0;
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta};
    for (const QColor& colour : colours) {
        window.colour = colour;
        window.update(QRect(20, 20, 40, 12)); // the small place alone, as the clock's item
        Pump(60);
        const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
        const QColor inside = shown.pixelColor(40, 26);
        const QColor outside = shown.pixelColor(5, 5);
        if (inside != colour || outside != QColor(Qt::black)) {
            std::printf("painted %s, the screen shows %s inside and %s outside\n",
                        qPrintable(colour.name()), qPrintable(inside.name()),
                        qPrintable(outside.name()));
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
