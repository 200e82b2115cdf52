#pragma once
// The 19 sections the response graph sums: eleven equaliser bands, then the
// high-pass and the low-pass filter. The band editor and the crossover
// controls design sections into it; each redraw they ask for is announced, and
// the graph paints the curve of the sections as they are then.
#include "scales/ResponseCurve.h"

#include <QObject>

namespace veltra {

class ResponseState : public QObject
{
    Q_OBJECT
public:
    explicit ResponseState(QObject* parent = nullptr);

    const ResponseSlots& sections() const { return slots_; }
    ResponseSlots& sections() { return slots_; }

    // One redraw of the curve from the current sections.
    void Redraw();
    int redrawCount() const { return redraws_; }

signals:
    void redrawn();

private:
    ResponseSlots slots_;
    int redraws_ = 0;
};

} // namespace veltra
