#include "app/shell/AboutWindow.h"

#include "app/widgets/ApplicationZoom.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QPainter>

namespace veltra {

QString AboutWindow::AboutText()
{
    return QStringLiteral("VELTRAMKII DSP Manager Ver.1.1.3\r\n"
                          "Corvane Audio Systems\r\n"
                          "Date:2018/3/14");
}

AboutWindow::AboutWindow(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint)
{
    setObjectName("Form13");
    setWindowTitle("VELTRA-About");
    setModal(true);
    setFixedSize(DesignedSize());
    auto* text = new QLabel(AboutText().remove(QLatin1Char('\r')), this);
    text->setObjectName("Label1");
    // A red that reads on the black face: 6:1, where the darker red gave 3.3:1.
    text->setStyleSheet("color: rgb(255, 64, 64); background: transparent;");
    // Placed at 100 %, as the zoom takes it.
    text->setGeometry(TwipsRect(1800, 480, 4500, 1100));
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    FollowZoom(this);
    // 1000 twips below the top edge of the main window.
    if (owner)
        move(owner->x() + (owner->width() - width()) / 2, owner->y() + TwipsToPixels(1000));
}

QSize AboutWindow::DesignedSize()
{
    return {TwipsToPixels(6585), TwipsToPixels(2025)};
}

void AboutWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn as designed, at the zoom's size.
    const double zoom = double(width()) / DesignedSize().width();
    p.scale(zoom, zoom);
    const QRect rect(QPoint(0, 0), DesignedSize());
    p.fillRect(rect, QColor(64, 64, 64));
    p.setPen(QPen(QColor(128, 128, 128), 2));
    p.setBrush(Qt::black);
    p.drawRoundedRect(rect.adjusted(2, 2, -2, -2), 14, 14);
    p.setPen(QPen(QColor(128, 128, 128), 1));
    const int y1 = TwipsToPixels(300), y2 = rect.height() - TwipsToPixels(300);
    p.drawLine(TwipsToPixels(240), y1, rect.width() - TwipsToPixels(240), y1);
    p.drawLine(TwipsToPixels(240), y2, rect.width() - TwipsToPixels(240), y2);
    // The logo between the lines: a stylised amplifier meter.
    const QRect logo(TwipsToPixels(360), TwipsToPixels(540), TwipsToPixels(1080),
                     TwipsToPixels(900));
    p.setPen(QPen(QColor(192, 0, 0), 3));
    p.drawArc(logo, 30 * 16, 120 * 16);
    p.drawLine(logo.center(), logo.center() + QPoint(logo.width() / 4, -logo.height() / 3));
}

} // namespace veltra
