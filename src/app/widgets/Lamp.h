#pragma once
// An indicator lamp: bright red when lit, dark red otherwise. Its accessible name says which
// ("CH2 selected", "CH1 not selected"), so a screen reader never hears a dark lamp as lit.
#include <QWidget>

namespace veltra {

class Lamp : public QWidget
{
    Q_OBJECT
public:
    explicit Lamp(QWidget* parent = nullptr);
    bool lit() const { return lit_; }
    void setLit(bool lit);
    // The names a screen reader hears while the lamp is lit and while it is dark.
    void setSpoken(const QString& whenLit, const QString& whenDark);
    QColor color() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void Name();

    bool lit_ = false;
    QString whenLit_;
    QString whenDark_;
};

} // namespace veltra
