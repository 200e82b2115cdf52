#pragma once
// Zooms a window laid out at fixed positions: every widget placed under a root keeps the
// geometry, size limits and font it had at 100 % and is given them times one factor, so
// positions, sizes and text grow together and each widget draws itself at its new size
// (crisp, not a stretched picture). The 100 % look is whatever the widgets had when the
// scaler first saw them.
//
// A standard control (button, slider, box, list...) is scaled as a whole: its parts are laid
// out by Qt. A widget that places its own children (the response graph) is marked with
// KeepChildren() and scaled as a whole too. A root that is a window of its own has its size
// scaled as well.
//
// Fonts follow the program's zoom (ApplicationZoom) as well: a font first seen while the
// program or the root is zoomed is taken back to its 100 % size.
#include <QFont>
#include <QObject>
#include <QRect>
#include <QWidget>
#include <map>
#include <optional>

namespace veltra {

class WidgetScaler : public QObject
{
public:
    // Lives as long as the root.
    explicit WidgetScaler(QWidget* root);

    // Marks a widget whose children are placed by the widget itself.
    static void KeepChildren(QWidget* widget);

    // Lays every widget out at `factor`, with the root's direct children shifted `shift`
    // pixels to the right first (at 100 %: the window's centring shift).
    void Apply(double factor, int shift = 0);
    // Takes the 100 % look of every widget not seen before, as it is now (Apply does so first).
    void Capture();
    double factor() const { return factor_; }
    // A length at 100 % in pixels at the current factor.
    int Scaled(int pixels) const;
    // A widget the window resizes while it runs: its 100 % size becomes `size`, shown at the
    // current factor.
    void ResizeBase(QWidget* widget, QSize size);
    // The root's size at 100 %.
    QSize baseSize() const;

private:
    struct Base
    {
        QRect geometry;
        QSize minimum;
        QSize maximum;
        std::optional<QFont> font; // only where the widget has a font of its own
    };
    Base& BaseOf(QWidget* widget);
    bool Styled(const QWidget* widget) const;
    void Visit(QWidget* widget, bool directChild, int shift);
    void Scale(QWidget* widget, const Base& base, int shift);
    QFont ScaledFont(const QFont& font) const;
    void Capture(QWidget* widget);
    // The zoom the fonts now shown are at.
    double FontZoom() const;
    // A size limit at the current factor; "no limit" stays so.
    QSize ScaledLimit(QSize size) const;

    QWidget* root_;
    std::map<QWidget*, Base> bases_;
    double factor_ = 1.0;
    bool applied_ = false;
};

} // namespace veltra
