#include "upgrade/UpgradeFlow.h"

#include "files/SafeFile.h"
#include "upgrade/BlockPayloads.h"

namespace veltra::upgrade {

ChannelTimings UpgradeChannelTimings()
{
    ChannelTimings timings;
    timings.replyQueueMs = 3;
    timings.keepAliveMs = 0;
    timings.sequenceByte = 1;
    return timings;
}

UpgradeFlow::UpgradeFlow(std::unique_ptr<HidBackend> backend, Dialogs& dialogs, QString folder,
                         UpgradeTimings timings, QObject* parent)
    : QObject(parent), backend_(std::move(backend)),
      link_(*backend_, diagnostics_, DeviceLink::Variant::UpgradeTool),
      channel_(link_, UpgradeChannelTimings()), context_{channel_,          panel_, dialogs,
                                                         std::move(folder), {},     {}},
      downloads_(context_), readBack_(context_, monitor_), files_(context_, diagnostics_),
      log_(channel_, monitor_, context_.file(kCommandLogFile)),
      console_(UpgradeConsoleSettings(), dialogs, channel_), timings_(timings)
{
    context_.endProgram = [this] { EndProgram(); };
    link_.setReactions([this] { Found(); }, [this] { NotFound(); });
    log_.setFirmwareBusy([this] { return downloads_.firmwareBusy(); });
    log_.setVersionHandler([this](VersionAnswer answer) { OnVersionAnswer(answer); });
    log_.setRecordHandler([this](const MonitorRecord& record) { readBack_.onRecord(record); });

    timer1_.setObjectName("Timer1");
    timer1_.setInterval(timings_.searchMs);
    connect(&timer1_, &QTimer::timeout, this, &UpgradeFlow::Timer1Tick);
    timer4_.setObjectName("Timer4");
    timer4_.setInterval(timings_.versionMs);
    connect(&timer4_, &QTimer::timeout, this, &UpgradeFlow::Timer4Tick);
}

UpgradeFlow::~UpgradeFlow()
{
    link_.setReactions({}, {});
}

void UpgradeFlow::load()
{
    // What a save killed half-way left behind is of no use to anyone.
    for (const std::string& line : RemoveInterruptedSaves({context_.folder.toStdString()}))
        diagnostics_.append(QString::fromStdString(line));
    versionCheckPending_ = true;
    versionQueryCount_ = 0;
    channel_.start(); // reports as they arrive, Timer5 (replies)
    log_.start();     // Timer3
    timer1_.start();
    timer4_.start();
}

bool UpgradeFlow::FindTheHid()
{
    return link_.FindTheHid();
}

void UpgradeFlow::Found()
{
    diagnostics_.append("设备联接成功");
    panel_.setStatus(QString::fromUtf8(kFoundStatus));
    if (finder_) {
        finder_->AfterFound();
        finder_.reset(); // closed
    }
    link_.setConnected(true);
}

void UpgradeFlow::NotFound()
{
    diagnostics_.append(" 没有找到设备。");
    diagnostics_.append("设备联接失败");
    // An amplifier that is plugged in but may not be opened says so instead.
    panel_.setStatus(link_.inaccessible() ? InaccessibleDeviceStatus(*link_.inaccessible())
                                          : QString::fromUtf8(kNotFoundStatus));
    // The finder's window is loaded by the first search that touches it; its own count then
    // ends in one more search.
    if (!finder_ && finderFactory_)
        finder_ = finderFactory_([this] { return FindTheHid(); });
    if (finder_)
        finder_->AfterNotFound();
    link_.setConnected(false);
}

void UpgradeFlow::Timer1Tick()
{
    if (!link_.connected())
        FindTheHid();
}

void UpgradeFlow::Timer4Tick()
{
    if (link_.connected() && versionCheckPending_ && versionQueryCount_ < kMaxVersionQueries) {
        ++versionQueryCount_;
        context_.send(kVersionQuery);
    }
    if (bootLoaderReady_) {
        bootLoaderReady_ = false;
        versionCheckPending_ = false;
        if (!downloads_.Command6(AmplifierProgram::BootLoader))
            StopAutomaticFlow();
    }
}

void UpgradeFlow::OnVersionAnswer(VersionAnswer answer)
{
    // A refused file has ended the automatic flow; answers still on their way change nothing
    // (each would only repeat the refusal).
    if (firmwareRefused_)
        return;
    if (answer == VersionAnswer::BootLoader) {
        program_ = AmplifierProgram::BootLoader;
        versionCheckPending_ = false;
        bootLoaderReady_ = true;
    } else if (answer == VersionAnswer::Application) {
        program_ = AmplifierProgram::Application;
        // The file is checked before the restart: an amplifier sent into its boot loader for
        // a file that cannot be programmed would be left there without its application.
        // The flow holds still meanwhile, as a refusal's message lets events run.
        const bool pending = versionCheckPending_;
        StopAutomaticFlow();
        if (!downloads_.CheckFirmware(AmplifierProgram::Application))
            return;
        firmwareRefused_ = false;
        versionCheckPending_ = pending;
        RestartIntoBootLoader();
    }
}

void UpgradeFlow::StopAutomaticFlow()
{
    firmwareRefused_ = true;
    versionCheckPending_ = false;
    bootLoaderReady_ = false;
}

void UpgradeFlow::RestartIntoBootLoader()
{
    bootLoaderReady_ = false;
    program_ = AmplifierProgram::Unknown; // until the amplifier answers again
    context_.send(kRestart);
    timer4_.stop();
    channel_.Pause(timings_.restartWaitMs);
    if (ended_)
        return;
    FindTheHid(); // the amplifier has come back as another device
    channel_.Pause(timings_.reconnectWaitMs);
    if (ended_)
        return;
    timer4_.start();
    context_.send(kVersionQuery);
}

void UpgradeFlow::CommClr()
{
    monitor_.clearDisplay();
    downloads_.clearFirmwareBusy();
}

void UpgradeFlow::EndProgram()
{
    if (ended_)
        return;
    ended_ = true;
    timer1_.stop();
    timer4_.stop();
    log_.stop();
    if (endProgram_)
        endProgram_();
}

} // namespace veltra::upgrade
