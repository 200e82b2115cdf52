#pragma once
// One amplifier for one command: the control application's session (link,
// protocol channel, parameter image, the one parameter editor, the transfers,
// the preset and effect-file steps) without its window. Each step runs the
// event loop until the session reports its end, and says how it went.
#include "cli/CommandLineDialogs.h"
#include "filters/FilterFit.h"
#include "session/Session.h"
#include "session/StatusReport.h"
#include "session/ValueRules.h"

#include <QEventLoop>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

namespace veltra::cli {

// Exit status and message of one step: 0 done, 1 the amplifier.
struct Outcome
{
    int status = 0;
    std::string error;
    bool ok() const { return status == 0; }
};

class AmplifierSession
{
public:
    // backend lists the amplifier at path (and whatever else); dataFolder holds
    // this session's parameter image.
    AmplifierSession(std::unique_ptr<HidBackend> backend, std::string path, QString dataFolder,
                     SyncTimings timings = CommandLineTimings());
    ~AmplifierSession();

    // The window's waits, without the pause it keeps after asking for the
    // working block (it only holds the version request back), and with the
    // stall limit for each upload block's acknowledgement.
    static SyncTimings CommandLineTimings();

    // Opens the amplifier: refused while another program holds it, or when it
    // is missing or may not be opened.
    Outcome Open();
    // veltra's folder for this amplifier.
    const QString& dataFolder() const { return dataFolder_; }
    // The amplifier's working settings into the image.
    Outcome RetrieveWorkingBlock();
    // What the image holds now, with the preset names the amplifier sent.
    AmplifierStatus Status() const;
    // Each setting through the window's editing path, in order; said gets one
    // line per setting the amplifier acknowledged. The first one it does not
    // acknowledge ends the run: that key and those after it are named, unsent.
    Outcome Apply(const std::vector<Setting>& settings, std::vector<std::string>& said);
    // The whole channel's bands at once, as the equaliser's block goes out.
    Outcome ApplyBands(const filters::EqBands& bands, int channel, bool both);
    Outcome RecallPreset(int preset);
    Outcome StorePreset(int preset, const QString& name);
    // The whole database read from the amplifier, then put in place of file.
    Outcome SaveEffect(const QString& file);
    // The file uploaded, read back and compared.
    Outcome LoadEffect(const QString& file);
    // The window's Factory Default with factoryFile: uploaded, read back and compared.
    Outcome FactoryDefault(const QString& factoryFile);
    // The firmware's file name from the version answer.
    Outcome ReadFirmwareVersion(std::string& version);

    Session& session() { return *session_; }
    const std::string& path() const { return path_; }

private:
    // Runs the event loop until done() holds or the program ends; the
    // session's signals call Wake when something changed.
    void Wait(const std::function<bool()>& done);
    void Wake();
    Outcome AmplifierFailure(const std::string& what) const;
    // take() run (it takes the file, or says why not), the upload it starts waited for.
    Outcome Upload(const std::function<FileResult()>& take);
    // Whether the data folder holds this program's copy of the image file yet.
    bool HasOwnCopy() const;
    // No command went unacknowledged since the count stood at unconfirmedBefore.
    bool Confirmed(int unconfirmedBefore) const;
    Outcome NotConfirmed(const std::vector<std::string>& keys) const;
    // Runs ask, then waits for the working-block retrieval it leads to.
    Outcome RetrievalAfter(const std::function<void()>& ask);
    void Ended();

    const std::string path_;
    const QString dataFolder_;
    bool createdFolder_ = false;
    CommandLineDialogs dialogs_;
    std::unique_ptr<Session> session_;
    QPointer<QEventLoop> waiting_;
    bool ended_ = false;
};

} // namespace veltra::cli
