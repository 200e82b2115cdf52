#pragma once
// A label whose text rarely changes but which is repainted often (the band numbers over the
// response graph repaint with every new curve behind them): the text is laid out once and
// kept, instead of on every paint. Plain text only; everything else is QLabel's.
#include <QLabel>
#include <QStaticText>

namespace veltra {

class StaticLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QStaticText laidOut_;
    QString laidOutText_;
    bool stale_ = true;
};

} // namespace veltra
