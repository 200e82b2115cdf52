#pragma once
// The equaliser curves of an import on one small graph: the response the file asks for
// (dashed), the one the copied bands give (solid green) and, once fitted, the one the fitted
// bands give (solid blue), from 20 Hz to 20 kHz and -20 to +20 dB.
#include "filters/AskedCurve.h"

#include <optional>

#include <QWidget>

namespace veltra {

class FilterCurveView : public QWidget
{
public:
    FilterCurveView(const filters::CurveDb& asked, const filters::CurveDb& taken,
                    QWidget* parent = nullptr);
    void setFitted(const filters::CurveDb& fitted);

    QSize sizeHint() const override { return {520, 240}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    filters::CurveDb asked_;
    filters::CurveDb taken_;
    std::optional<filters::CurveDb> fitted_;
};

} // namespace veltra
