#pragma once
// One draggable handle on the response graph: a mid handle (a band's frequency and gain, or a
// filter's corner) or a side handle (a band's width). It paints its own pictures (normal,
// red while dragged, green after) and reports the left button's press, moves and release with
// the pointer's position inside it.
#include "app/graph/GraphModel.h"

#include <QWidget>
#include <functional>

namespace veltra {

class GraphHandle : public QWidget
{
    Q_OBJECT
public:
    enum class Shape
    {
        Mid,
        Left,
        Right
    };
    GraphHandle(Shape shape, int code, QWidget* parent);

    int code() const { return code_; }
    Shape shape() const { return shape_; }
    void setPicture(HandlePicture picture);
    HandlePicture picture() const { return picture_; }

    // Pointer position inside the handle, in pixels.
    std::function<void(int code, QPointF at)> pressed;
    std::function<void(int code, QPointF at)> moved;
    std::function<void(int code)> released;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Shape shape_;
    int code_;
    HandlePicture picture_ = HandlePicture::Normal;
};

} // namespace veltra
