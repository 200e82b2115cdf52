#pragma once
// The block downloads started from the tool's buttons: firmware from the HEX file ("下载hex程序
// 数据", also started by the automatic flow), firmware from the binary image ("下载bin程序数据")
// and the effect database ("写效果数据"). Each runs inside its click handler; its waits let
// events run, so reports keep being read and the log processed meanwhile.
#include "upgrade/BlockDownload.h"
#include "upgrade/ToolContext.h"

namespace veltra::upgrade {

class DownloadRunner
{
public:
    static constexpr int kDownloadStartWaitMs = 5000;

    explicit DownloadRunner(ToolContext& context) : context_(context) {}

    void Command6(); // firmware from VELTRAV12_NoBoot.hex
    void Command3(); // firmware from VELTRAV05.bin
    void Command1(); // effect database from SST25VF04V05.bin

    bool running() const { return running_; }
    // Set by a firmware download; while set the console display stays still.
    bool firmwareBusy() const { return firmwareBusy_; }
    void clearFirmwareBusy() { firmwareBusy_ = false; }

private:
    // Shows the bar at 0 and sends the blocks, each after the answer to the one before.
    void run(DownloadKind kind, const std::vector<Block>& blocks);
    void finish(const DownloadStep& step);
    void beginFirmware();

    ToolContext& context_;
    bool running_ = false;
    bool firmwareBusy_ = false;
};

} // namespace veltra::upgrade
