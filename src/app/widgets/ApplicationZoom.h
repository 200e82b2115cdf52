#pragma once
// The zoom of the whole program, not only of the main window's controls: the application's
// font (menus, message boxes, the name and file dialogs, every window laid out by Qt) and the
// style's sizes (slider handles and grooves, check boxes, icons, margins) times one factor.
// Windows laid out at fixed places follow it through FollowZoom. The style that sizes things
// also draws the focus mark on buttons and sliders (see FocusRing.h).
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <optional>

class QWidget;

namespace veltra {

class ZoomedStyle;

class ApplicationZoom : public QObject
{
    Q_OBJECT
public:
    static ApplicationZoom& instance();

    double factor() const { return factor_; }
    // The program at `factor` times its 100 % sizes; the first call also puts the program's
    // style in place.
    void SetFactor(double factor);
    int Scaled(int pixels) const;
    QSize Scaled(QSize size) const;

signals:
    void changed(double factor);

private:
    ApplicationZoom() = default;

    double factor_ = 1.0;
    std::optional<QFont> baseFont_; // the application's font at 100 %
    QPointer<ZoomedStyle> style_;
};

// A window whose controls stand at fixed places (the pink-noise window, About): laid out at
// the program's zoom now and each time it changes, its own size included.
void FollowZoom(QWidget* window);

} // namespace veltra
