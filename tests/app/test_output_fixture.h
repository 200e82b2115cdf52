#pragma once
// The output controls against the emulated amplifier through the real socket:
// a context with scripted dialogs, the controller, and what the amplifier got.
#include "app/outputs/OutputController.h"
#include "emulator/EmulatorThread.h"
#include "link/SocketHidBackend.h"
#include "session/AppContext.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace veltra::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Hex(const std::string& text)
{
    Bytes bytes;
    std::istringstream in(text);
    unsigned value = 0;
    while (in >> std::hex >> value)
        bytes.push_back(static_cast<std::uint8_t>(value));
    return bytes;
}

class OutputFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath("data"));
        emulator::EmulatorSettings settings;
        settings.socketPath = (dir.path() + "/amp.sock").toStdString();
        settings.flashPath = (dir.path() + "/flash.bin").toStdString();
        amp = std::make_unique<emulator::EmulatorThread>(settings);
        std::string error;
        ASSERT_TRUE(amp->start(&error)) << error;
        ctx = std::make_unique<AppContext>(
            dialogs,
            std::make_unique<SocketHidBackend>(std::vector<std::string>{settings.socketPath}),
            dir.path() + "/data", [this] { ++endCalls; });
        controller = std::make_unique<OutputController>(*ctx, ctx->editor());
    }

    void TearDown() override
    {
        controller.reset();
        ctx.reset();
        if (amp)
            amp->stop();
    }

    // Opens the amplifier; connected = false stays in demonstration mode.
    void Open(bool connected = true)
    {
        ASSERT_TRUE(ctx->link().FindTheHid());
        ctx->link().setConnected(connected);
        ctx->start();
    }

    void Select(ChannelSelection selection)
    {
        StoreSelection(ctx->image(), selection);
        controller->RefreshFromImage(selection);
    }

    // The key a typed character is to the controllers.
    static EntryKey KeyFor(QChar c)
    {
        if (c.isDigit())
            return EntryKey::Digit;
        if (c == '.')
            return EntryKey::Point;
        if (c == '+')
            return EntryKey::Plus;
        if (c == '-')
            return EntryKey::Minus;
        return EntryKey::Other;
    }

    // Types text into a box the way the panel forwards it: each key, then the
    // text the box holds after it (when the key went on), then Enter.
    void Type(int box, const QString& text, bool enter = true)
    {
        QString now = controller->box(box).text;
        if (!text.isEmpty())
            now.clear();
        for (QChar c : text) {
            if (controller->KeyPress(box, KeyFor(c))) {
                now += c;
                controller->SetBoxText(box, now);
            }
        }
        if (enter)
            controller->KeyPress(box, EntryKey::Enter);
    }

    // Forgets what the amplifier received, once every frame sent so far is there.
    void ClearReceived()
    {
        ASSERT_TRUE(amp->clearRecordsAfter(ctx->channel().transmitter().framesWritten(), 5000));
    }

    // Parameter payloads the amplifier received (the keep-alive left out), once
    // every frame sent so far is there: an acknowledgement meant for an earlier
    // frame can end a wait before the amplifier has the frame just sent.
    std::vector<Bytes> Received() const
    {
        EXPECT_TRUE(amp->waitFor(
            emulator::ReceivedSinceStartAtLeast(ctx->channel().transmitter().framesWritten()),
            5000));
        std::vector<Bytes> out;
        for (auto& p : amp->state().receivedPayloads())
            if (!(p.size() >= 2 && p[0] == 0x01 && p[1] == 0x33))
                out.push_back(p);
        return out;
    }

    float WorkingFloat(layout::Address slotOffset) const
    {
        return ctx->image().MemoryFloat(layout::Working(slotOffset));
    }
    Bytes WorkingBytes(layout::Address slotOffset, std::size_t count) const
    {
        auto memory = ctx->image().memory();
        auto first = memory.begin() + layout::Working(slotOffset);
        return Bytes(first, first + std::ptrdiff_t(count));
    }
    GroupParameters& group(int g) { return ctx->image().parameters().groups[std::size_t(g)]; }
    SystemValues& sys() { return ctx->image().parameters().system; }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<emulator::EmulatorThread> amp;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<OutputController> controller;
    int endCalls = 0;
};

} // namespace veltra::test
