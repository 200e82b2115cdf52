#pragma once
// What the block transfers with the amplifier (image read, verified upload,
// working-block retrieval) share: the waits, the state of the progress bar
// Read24C512Progress, and a base with the context, sending and file errors.
#include "device/ImageLayout.h"
#include "files/FileResult.h"

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <vector>

namespace veltra {

class AppContext;

// The fixed waits of the transfers; the defaults are the program's.
struct SyncTimings
{
    int uploadAckLimitMs = 40000; // per upload block, for 05 2F FF
    int retrievalPauseMs = 8000;  // after the working-block request, before the version request
    int verifiedPauseMs = 2000;   // after a successful read-back comparison
    // A block read that gets no block for this long has stopped: the amplifier
    // answers within milliseconds, so a corrupted frame or a silent amplifier
    // shows here.
    int stallLimitMs = 5000;
    // How often a lost link looks for the amplifier again.
    int linkSearchMs = 1500;
};

inline constexpr int kTransferBlockBytes = int(layout::kTransferBlockSize);

// The progress bar as the transfers set it; the window's bar follows changed().
class TransferProgress : public QObject
{
    Q_OBJECT
public:
    struct State
    {
        bool visible = false;
        int value = 0;
        int maximum = 100;
        bool operator==(const State&) const = default;
    };

    State state() const { return state_; }
    // The value is kept at most maximum.
    void set(bool visible, int value, int maximum);
    void setValue(int value, int maximum) { set(state_.visible, value, maximum); }
    void hide() { set(false, state_.value, state_.maximum); }

signals:
    void changed(bool visible, int value, int maximum);

private:
    State state_;
};

class BlockTransfer : public QObject
{
    Q_OBJECT
public:
    void setStallLimit(int ms) { stallTimer_.setInterval(ms); }
    bool watching() const { return stallTimer_.isActive(); }

signals:
    // The transfer waited for a block longer than the stall limit.
    void stalled();

protected:
    BlockTransfer(AppContext& ctx, TransferProgress& progress, QObject* parent);

    // (Re)starts the stall limit: when the transfer asks and with every block.
    void Watch() { stallTimer_.start(); }
    void Unwatch() { stallTimer_.stop(); }

    // Nothing goes out in demonstration mode.
    void Send(const std::vector<std::uint8_t>& payload);
    void ReportFileError(const FileResult& result);

    AppContext& ctx_;
    TransferProgress& progress_;

private:
    QTimer stallTimer_;
};

} // namespace veltra
