#pragma once
// Both equaliser curves of an import on one small graph: the response the file asks for
// (dashed) and the one the bands will give (solid), from 20 Hz to 20 kHz and -20 to +20 dB.
#include "scales/ResponseCurve.h"

#include <QWidget>

namespace veltra {

class FilterCurveView : public QWidget
{
public:
    FilterCurveView(const ResponseSums& asked, const ResponseSums& taken,
                    QWidget* parent = nullptr);

    QSize sizeHint() const override { return {520, 240}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ResponseSums asked_;
    ResponseSums taken_;
};

} // namespace veltra
