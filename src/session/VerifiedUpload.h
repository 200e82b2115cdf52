#pragma once
// The upload of an effect file already in SST25VF04.bin: bytes 0..6912 go up
// in 218 blocks, each waiting for the amplifier's acknowledgement; the image
// is then read back and compared with the file, and a match is confirmed to
// the amplifier.
#include "session/BlockTransfer.h"

namespace veltra {

class BannerAnimation;

class VerifiedUpload : public BlockTransfer
{
    Q_OBJECT
public:
    static constexpr int kImageBytes = int(layout::kUploadSize);

    VerifiedUpload(AppContext& ctx, TransferProgress& progress, BannerAnimation& banner,
                   const SyncTimings& timings, QObject* parent = nullptr);

    // Sends the blocks; blocksSent() follows when all were acknowledged.
    void SendBlocks();
    // Compares the read-back with the image file and reports the outcome.
    void Verify(std::vector<std::uint8_t> readBack);

signals:
    void blocksSent();
    // The image file could not be read, or a block was not acknowledged.
    void failed();
    void verified(bool equal);

private:
    BannerAnimation& banner_;
    const SyncTimings& timings_;
};

} // namespace veltra
