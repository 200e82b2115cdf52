#pragma once
// The working-block retrieval after connecting, after a preset recall and
// after an image transfer: the amplifier sends blocks 0..128 in order, each
// acknowledged; bytes 0..4096 of them replace the image's memory, and the
// controls are refreshed from it. A block out of order ends the program.
#include "session/BlockStream.h"
#include "session/BlockTransfer.h"

#include <array>

namespace veltra {

class BannerAnimation;

class WorkingBlockRetrieval : public BlockTransfer, public BlockStream
{
    Q_OBJECT
public:
    static constexpr int kAssemblyBytes = int(layout::kWorkingAssemblySize);
    static constexpr int kCopyBytes = int(layout::kWorkingCopySize);

    WorkingBlockRetrieval(AppContext& ctx, TransferProgress& progress, BannerAnimation& banner,
                          QObject* parent = nullptr);

    // Asks for the working block; its blocks are taken from block 0 on.
    void Start();
    // Takes blocks from now on without asking: an image transfer ends with the
    // amplifier sending them on its own.
    void AcceptBlocks() { active_ = true; }
    // Gives up a retrieval still under way; the next one counts from block 0.
    void Cancel();

    bool active() const override { return active_; }
    bool HandleBlock(const std::string& logLine) override;

signals:
    // The image holds the amplifier's working block: every control shows it
    // again (sending each refreshed value, pumping events).
    void imageUpdated();
    // The retrieval is complete and the transfer's locks are released.
    void finished();

private:
    void Finish();

    BannerAnimation& banner_;
    bool active_ = false;
    int expectedBlock_ = 0;
    std::array<std::uint8_t, kAssemblyBytes> assembly_{};
};

} // namespace veltra
