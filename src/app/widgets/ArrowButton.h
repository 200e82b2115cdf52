#pragma once
// A small arrow picture that steps a value. Pressing the left mouse button shows
// the bright form, releasing it the grey form; the owner decides what a press,
// a release or a move with the button held means. From the keyboard (Tab to it,
// Space or Return) and for assistive tools (a push button with a press action) it is
// pressed like a button: one step each time, repeating while the key is held.
#include <QPointer>
#include <QWidget>

namespace veltra {

class ArrowButton : public QWidget
{
    Q_OBJECT
public:
    enum class Direction
    {
        Left,
        Right,
        Up,
        Down
    };

    explicit ArrowButton(Direction direction, QWidget* parent = nullptr);

    Direction direction() const { return direction_; }
    // True while the left button is held on the arrow (bright picture).
    bool bright() const { return bright_; }
    QColor color() const;

    QSize sizeHint() const override { return {16, 16}; }

    // One press as the keyboard and assistive tools make it: bright, one pointer move's
    // worth, released.
    void click();
    // The control that shows what the arrow steps (a slider, a box, a caption): after each
    // step screen readers hear its name and new value.
    void setSpokenValue(QWidget* shows) { shows_ = shows; }

signals:
    void pressed();
    // After the grey picture is back.
    void released();
    // A pointer move while the left button is held (the arrow has the mouse
    // grab, so moves outside it count too).
    void dragged();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setBright(bool bright);
    // Grey again, `released` emitted, the stepped value announced.
    void Release();

    Direction direction_;
    bool bright_ = false;
    QPointer<QWidget> shows_;
};

} // namespace veltra
