#pragma once
// Serves the emulated amplifier on a SOCK_SEQPACKET Unix socket, the socket
// HID transport: the identity message on connection, then one output report
// per message in and one 65-byte input report per message out. One
// connection at a time; a second client waits until the first has gone.
//
// The server lives on one thread (its notifiers and timers run there); the
// accessors marked thread-safe may be called from any thread.
#include "emulator/AmplifierModel.h"
#include "emulator/DeadlineTimer.h"
#include "emulator/EmulatorSettings.h"
#include "emulator/EmulatorState.h"
#include "emulator/UsbFrameSchedule.h"
#include "protocol/ReceiveParser.h"

#include <QObject>
#include <QTimer>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <sys/types.h>

class QSocketNotifier;

namespace veltra::emulator {

// The identity the amplifier announces (report lengths include the report number).
inline constexpr std::uint16_t kVendorId = 0x0483;
inline constexpr std::uint16_t kProductId = 0x5750;
inline constexpr std::uint16_t kRelease = 0x0100;
inline constexpr std::uint16_t kReportLength = 65;
inline constexpr std::uint16_t kUsagePage = 0xFF00;
inline constexpr std::uint16_t kUsage = 1;
inline constexpr std::uint8_t kReplyType = 0x2A; // receiver computer, sender amplifier

class EmulatorServer : public QObject
{
    Q_OBJECT
public:
    explicit EmulatorServer(EmulatorSettings settings, QObject* parent = nullptr);
    ~EmulatorServer() override;

    // Opens (or creates) the flash file and starts listening. On failure
    // nothing listens and `error` says why.
    bool start(std::string* error = nullptr);
    // Closes the connection and the socket, removes the socket file and
    // writes the flash. Also done by the destructor.
    void stop();

    const EmulatorSettings& settings() const { return settings_; }

    // Thread-safe.
    EmulatorState state() const;
    // Blocks the calling thread (not the server's) until the condition holds
    // or the time is up; true when it holds.
    bool waitFor(const StateCondition& condition, int timeoutMs) const;
    void clearRecords();
    std::vector<std::uint8_t> flash() const;
    std::vector<std::uint8_t> firmware() const;
    void setFaults(const EmulatorFaults& faults);

private:
    struct Outgoing
    {
        ModelAction::Kind kind;
        std::vector<std::uint8_t> report; // Send: the whole input report
        std::vector<std::uint8_t> payload;
        qint64 dueNs = 0;
    };
    struct Incoming
    {
        std::vector<std::uint8_t> report;
        std::int64_t frame = 0; // when it reaches the amplifier
    };

    bool listen(std::string* error);
    void stopListening();
    void acceptPending();
    void readConnection();
    void handleReport(const std::uint8_t* bytes, std::size_t size);
    void takeInbox();
    // Nanoseconds on the server's clock, from its creation.
    qint64 nowNs() const;
    // Starts `timer` to fire at `dueNs` on the server's clock, or at once when that has passed.
    void startAt(DeadlineTimer& timer, qint64 dueNs);
    void perform(ModelActions actions);
    void pump();
    void closeConnection(const char* why);
    void beginRestart();
    void finishRestart();
    void persist();
    void note(const std::string& text) const;
    AmplifierMode currentMode() const; // without copying the records

    EmulatorSettings settings_;
    mutable std::mutex mutex_; // guards model_ and state_
    mutable std::condition_variable changed_;
    AmplifierModel model_;
    // Its mode is the model's, copied in whenever the state is read.
    mutable EmulatorState state_;

    int listenFd_ = -1;
    dev_t socketDevice_ = 0;
    ino_t socketInode_ = 0;
    int connectionFd_ = -1;
    QSocketNotifier* listenNotifier_ = nullptr;
    QSocketNotifier* readNotifier_ = nullptr;
    QSocketNotifier* writeNotifier_ = nullptr;
    ReceiveParser parser_;

    std::deque<Outgoing> queue_;
    std::deque<Incoming> inbox_; // output reports still on their way (USB frames only)
    UsbFrameSchedule frames_;
    DeadlineTimer sendTimer_;
    DeadlineTimer inboxTimer_;
    QTimer persistTimer_;
    QTimer restartTimer_;
    DeadlineTimer::Clock::time_point origin_ = DeadlineTimer::Clock::now();
    qint64 lastSendNs_ = -1;
    std::uint8_t sequence_ = 0;
    int framesSent_ = 0;
    bool started_ = false;
};

} // namespace veltra::emulator
