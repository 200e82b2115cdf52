#include "upgrade/DownloadRunner.h"

#include "device/ReplyKind.h"

#include "upgrade/DownloadPlan.h"
#include "upgrade/FirmwareImage.h"

namespace veltra::upgrade {

namespace {

// A download runs to its end inside one handler; a second click meanwhile is ignored.
class RunningFlag
{
public:
    explicit RunningFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~RunningFlag() { flag_ = false; }

private:
    bool& flag_;
};

std::vector<std::uint8_t> replyPayload(const ReplyBuffer& reply)
{
    return std::vector<std::uint8_t>(reply.payload.begin(), reply.payload.begin() + reply.length);
}

} // namespace

void DownloadRunner::run(DownloadKind kind, const std::vector<Block>& blocks)
{
    context_.panel.setProgress(0);
    context_.panel.setProgressVisible(true);
    BlockDownload download(kind, blocks);
    // Only what arrives after the first block answers the blocks.
    context_.channel.DiscardReplies();
    DownloadStep step = download.start();
    while (true) {
        if (step.progress)
            context_.panel.setProgress(*step.progress);
        if (step.action == DownloadStep::Action::Finish) {
            finish(step);
            return;
        }
        if (step.action != DownloadStep::Action::Send)
            return; // not reached: start() and a finished wait never ask to wait on
        context_.send(step.payload);
        DownloadStep next;
        // Replies that are not ours keep the wait going with its time unchanged; only a new
        // frame restarts it.
        const bool answered = context_.channel.AwaitReply(
            download.replyTimeoutMs(), [&download, &next](const ReplyBuffer& reply) {
                next = download.onReply(replyPayload(reply));
                return next.action != DownloadStep::Action::Wait;
            });
        step = answered ? next : download.onTimeout();
    }
}

void DownloadRunner::finish(const DownloadStep& step)
{
    // The database's completion message is shown over the busy text; the status line is
    // emptied once it has been dismissed.
    if (step.message)
        context_.show(*step.message);
    if (step.status)
        context_.panel.setStatus(*step.status);
    if (step.hideProgress)
        context_.panel.setProgressVisible(false);
    if (step.sendRestart)
        context_.send(kRestart);
    if (step.endProgram && context_.endProgram)
        context_.endProgram();
}

void DownloadRunner::beginFirmware()
{
    firmwareBusy_ = true;
    context_.panel.setStatus(QString::fromUtf8(text::kFirmwareBusyStatus));
}

bool DownloadRunner::prepareHex(AmplifierProgram program, FirmwareLoad& load, DownloadPlan& plan)
{
    // The whole file is read and checked before anything is sent: a file that cannot be
    // programmed whole must leave the amplifier as it is, neither restarted into its boot
    // loader nor half programmed (or, after the download start, erased).
    load = loadFirmwareImageFile(context_.path(kFirmwareHexFile));
    plan = planHexDownload(load);
    if (!plan.refused())
        return true;
    context_.panel.setStatus(plan.refusal->text);
    context_.show(
        hexRefusalMessage(context_.file(kFirmwareHexFile).toStdString(), load, plan, program));
    return false;
}

bool DownloadRunner::CheckFirmware(AmplifierProgram program)
{
    FirmwareLoad load;
    DownloadPlan plan;
    return prepareHex(program, load, plan);
}

bool DownloadRunner::Command6(AmplifierProgram program)
{
    if (running_)
        return true;
    RunningFlag flag(running_);
    FirmwareLoad load;
    DownloadPlan plan;
    if (!prepareHex(program, load, plan))
        return false; // the tool stays open
    context_.send(kDownloadStart);
    // The answer only paces the start; the download goes on without it.
    context_.channel.AwaitReply(kDownloadStartWaitMs, [](const ReplyBuffer& reply) {
        return cmd::ClassifyReply(reply.payload) == cmd::ReplyKind::Acknowledgement;
    });
    beginFirmware();
    // Reading the file wrote each byte's address into the status line; the last one stays.
    context_.panel.setStatus(load.scan.status);
    run(DownloadKind::HexFirmware, plan.blocks);
    return true;
}

void DownloadRunner::Command3()
{
    if (running_)
        return;
    RunningFlag flag(running_);
    const DownloadPlan plan = planBinaryDownloadFile(context_.path(kFirmwareBinFile));
    if (plan.refused()) {
        context_.show(*plan.refusal);
        return;
    }
    if (!plan.blocks.empty())
        context_.send(kDownloadStart);
    beginFirmware();
    run(DownloadKind::BinaryFirmware, plan.blocks);
}

void DownloadRunner::Command1()
{
    if (running_)
        return;
    RunningFlag flag(running_);
    context_.panel.setStatus(QString::fromUtf8(text::kDatabaseBusyStatus));
    const DownloadPlan plan = planDatabaseDownloadFile(context_.path(kDatabaseFile));
    if (plan.refused()) {
        context_.show(*plan.refusal);
        return;
    }
    run(DownloadKind::Database, plan.blocks);
}

} // namespace veltra::upgrade
