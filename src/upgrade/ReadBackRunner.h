#pragma once
// The read-back ("读程序数据"): the button sends the read request and switches the capture on
// (Check_SaveBIN); from then on each logged data frame is stored and acknowledged by the log
// processing, until all 3457 frames are in and VELTRA.bin is written.
#include "protocol/MonitorState.h"
#include "upgrade/ReadBackCapture.h"
#include "upgrade/ToolContext.h"

#include <QObject>

namespace veltra::upgrade {

class ReadBackRunner : public QObject
{
    Q_OBJECT
public:
    // The capture follows the monitor's SaveBIN switch, whoever sets it.
    ReadBackRunner(ToolContext& context, MonitorState& monitor, QObject* parent = nullptr);

    void Command2();
    // One record of the monitor log, while the switch is on.
    void onRecord(const MonitorRecord& record);

    const ReadBackCapture& capture() const { return capture_; }

private:
    ToolContext& context_;
    MonitorState& monitor_;
    ReadBackCapture capture_;
};

} // namespace veltra::upgrade
