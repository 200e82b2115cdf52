#pragma once
// The block downloads started from the tool's buttons: firmware from the HEX file ("下载hex程序
// 数据", also started by the automatic flow), firmware from the binary image ("下载bin程序数据")
// and the effect database ("写效果数据"). Each runs inside its click handler; its waits let
// events run, so reports keep being read and the log processed meanwhile.
#include "upgrade/BlockDownload.h"
#include "upgrade/DownloadPlan.h"
#include "upgrade/ToolContext.h"

namespace veltra::upgrade {

class DownloadRunner
{
public:
    static constexpr int kDownloadStartWaitMs = 5000;

    explicit DownloadRunner(ToolContext& context) : context_(context) {}

    // Firmware from VELTRAV12_NoBoot.hex. Returns false when the file was refused: then
    // nothing was sent, and the status line and a message say why. `program` is what the
    // amplifier last said it runs, for the words of that message.
    bool Command6(AmplifierProgram program = AmplifierProgram::Unknown);
    // Reads and checks the firmware file the same way without sending anything; refuses it
    // as above. Run before the amplifier is restarted into its boot loader.
    bool CheckFirmware(AmplifierProgram program);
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
    // The HEX file read and cut into blocks, or refused (status line and message shown).
    bool prepareHex(AmplifierProgram program, FirmwareLoad& load, DownloadPlan& plan);

    ToolContext& context_;
    bool running_ = false;
    bool firmwareBusy_ = false;
};

} // namespace veltra::upgrade
