#pragma once
// An indicator lamp: bright red when lit, dark red otherwise.
#include <QWidget>

namespace veltra {

class Lamp : public QWidget
{
    Q_OBJECT
public:
    explicit Lamp(QWidget* parent = nullptr);
    bool lit() const { return lit_; }
    void setLit(bool lit);
    QColor color() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool lit_ = false;
};

} // namespace veltra
