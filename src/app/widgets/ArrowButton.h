#pragma once
// A small arrow picture that steps a value. Pressing the left mouse button shows
// the bright form, releasing it the grey form; the owner decides what a press,
// a release or a move with the button held means.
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
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setBright(bool bright);

    Direction direction_;
    bool bright_ = false;
};

} // namespace veltra
