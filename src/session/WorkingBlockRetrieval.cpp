#include "session/WorkingBlockRetrieval.h"

#include "protocol/CommandPayloads.h"
#include "session/AppContext.h"
#include "session/BannerAnimation.h"
#include "session/BlockLine.h"
#include "session/SyncTexts.h"

#include <QPointer>
#include <span>

namespace veltra {

namespace {

constexpr int kLastWorkingBlock = 128; // the working-block read ends with the first above 127
constexpr int kProgressMax = 128;

} // namespace

WorkingBlockRetrieval::WorkingBlockRetrieval(AppContext& ctx, TransferProgress& progress,
                                             BannerAnimation& banner, QObject* parent)
    : BlockTransfer(ctx, progress, parent), banner_(banner)
{
}

void WorkingBlockRetrieval::Start()
{
    Send(payload::RequestWorkingBlock());
    progress_.set(true, 0, kProgressMax);
    expectedBlock_ = 0;
    active_ = true;
    Watch();
}

void WorkingBlockRetrieval::Cancel()
{
    Unwatch();
    active_ = false;
    expectedBlock_ = 0;
}

bool WorkingBlockRetrieval::HandleBlock(const std::string& logLine)
{
    const auto block = ParseBlockLine(logLine, kWorkingBlockCommand);
    if (!block)
        return false;
    const int index = block->index;
    if (index != expectedBlock_) {
        Unwatch();
        ctx_.dialogs().message(Dialogs::Icon::Warning, QStringLiteral("Warning"),
                               sync_text::kOutOfOrder);
        // Ending the program should not return; if it does, nothing more of
        // this retrieval is taken.
        active_ = false;
        ctx_.EndProgram();
        return true;
    }
    // The expected block never passes the last one, so the block fits the buffer.
    std::copy(block->data.begin(), block->data.end(),
              assembly_.begin() + std::ptrdiff_t(index) * kTransferBlockBytes);
    Send(payload::AckWorkingBlock());
    // Sending can find the amplifier again after a lost link, which gives this
    // retrieval up and asks for a new one.
    if (!active_)
        return false;
    if (index < kLastWorkingBlock) {
        progress_.setValue(index, kProgressMax);
        ++expectedBlock_;
        Watch();
        return false;
    }
    Finish();
    return true;
}

void WorkingBlockRetrieval::Finish()
{
    Unwatch();
    progress_.hide();
    active_ = false;
    // The channel selection is this window's own: the amplifier never receives
    // it, so its copy of these bytes is stale.
    ParameterImage& image = ctx_.image();
    const std::uint8_t group = image.ReadByte(layout::sys::kSelectedGroup);
    const std::uint8_t link = image.ReadByte(layout::sys::kLinkFlag);
    image.CopyIntoMemory(0, std::span(assembly_).first(kCopyBytes));
    image.SetByte(layout::sys::kSelectedGroup, group);
    image.SetByte(layout::sys::kLinkFlag, link);
    image.LoadSystemValues();
    const FileResult recalled = image.RecallSlot(0);
    if (!recalled.ok()) // slot 0 is the working slot itself; the file is not read
        ReportFileError(recalled);
    banner_.Show(5);
    QPointer<WorkingBlockRetrieval> self(this);
    emit imageUpdated();
    if (!self)
        return;
    ctx_.locks().finish();
    emit finished();
}

} // namespace veltra
