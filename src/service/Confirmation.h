#pragma once
// What a client of the network is told is done must have reached the amplifier: while an object
// of this class lives, every DSP command the session sends waits for its acknowledgement (as the
// command line's do), and it says afterwards whether each one came. The window's own edits keep
// their waits.
#include "session/AppContext.h"

namespace veltra::service {

class Confirmation
{
public:
    // The amplifier answers a DSP command at once.
    static constexpr int kLimitMs = 1000;

    explicit Confirmation(AppContext& ctx)
        : ctx_(ctx), limitBefore_(ctx.confirmLimitMs()),
          unconfirmedBefore_(ctx.unconfirmedCommands())
    {
        if (limitBefore_ == 0)
            ctx_.ConfirmEveryCommand(kLimitMs);
    }
    ~Confirmation() { ctx_.ConfirmEveryCommand(limitBefore_); }
    Confirmation(const Confirmation&) = delete;
    Confirmation& operator=(const Confirmation&) = delete;

    bool AllConfirmed() const { return ctx_.unconfirmedCommands() == unconfirmedBefore_; }

private:
    AppContext& ctx_;
    const int limitBefore_;
    const int unconfirmedBefore_;
};

} // namespace veltra::service
