#pragma once
// The image dump, read both for a retrieval and for an upload's read-back: the
// amplifier sends the parameter flash's image in blocks 0..216, each acknowledged;
// they are gathered and put into the image file SST25VF04.bin (a retrieval) or into
// SST25VF04Buff.bin (the read-back after an upload) in one piece when the last one
// is in, so an interrupted read never leaves a half-written file.
#include "session/BlockCapture.h"
#include "session/BlockStream.h"
#include "session/BlockTransfer.h"

#include <QString>

namespace veltra {

class ImageDump : public BlockTransfer, public BlockStream
{
    Q_OBJECT
public:
    enum class Into
    {
        ImageFile,
        ReadBackFile
    };

    ImageDump(AppContext& ctx, TransferProgress& progress, QObject* parent = nullptr);

    QString imageFilePath() const;
    QString readBackFilePath() const;

    // Asks the amplifier for the image and shows the progress from 0.
    void Begin(Into into);
    // Gives up a read under way: the file stays as it was before the read.
    void Cancel();

    // Active while the monitor saves blocks: also for a read the service
    // console asked for.
    bool active() const override;
    bool HandleBlock(const std::string& logLine) override;

signals:
    // The last block is in; saved is false when the image file could not be written.
    void imageStored(bool saved);
    // The last block of a read-back is in: the bytes as received, also when
    // their file could not be written.
    void readBackStored(const std::vector<std::uint8_t>& readBack);

private:
    QString PathFor(Into into) const;

    Into into_ = Into::ImageFile;
    BlockCapture capture_;
};

} // namespace veltra
