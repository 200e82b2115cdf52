#pragma once
// A control application's context for the synchronisation tests: its own data
// folder, scripted dialogs, an exit recorder, and the session with short
// pauses unless a test asks for the program's own.
#include "link/SocketHidBackend.h"
#include "protocol/MonitorText.h"
#include "session/AppContext.h"
#include "session/BannerAnimation.h"
#include "session/SyncSession.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QFile>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace veltra::test {

using Bytes = std::vector<std::uint8_t>;

inline SyncTimings FastTimings()
{
    SyncTimings t;
    t.uploadAckLimitMs = 2000;
    t.retrievalPauseMs = 50;
    t.verifiedPauseMs = 50;
    t.stallLimitMs = 1000;
    return t;
}

// The 32 bytes of block b of a test pattern (distinct per offset).
inline std::array<std::uint8_t, 32> PatternBlock(int b, int salt = 0)
{
    std::array<std::uint8_t, 32> data{};
    for (int j = 0; j < 32; ++j)
        data[std::size_t(j)] = std::uint8_t(((b * 32 + j) * 7 + salt) % 251);
    return data;
}

// The log line of a block frame from the amplifier, as the log processing builds it.
inline std::string BlockLogLine(std::uint8_t sub, std::uint8_t index,
                                const std::array<std::uint8_t, 32>& data)
{
    MonitorRecord record;
    record.type = 0x2A;
    record.sequence = 0x11;
    record.length = 37;
    const std::uint8_t head[] = {0x05, 0x2F, sub, 0x00, index};
    std::copy(std::begin(head), std::end(head), record.payload.begin());
    std::copy(data.begin(), data.end(), record.payload.begin() + 5);
    return LogLine(record);
}

inline Bytes ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = file.readAll();
    return Bytes(all.begin(), all.end());
}

inline bool WriteFile(const QString& path, const Bytes& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) ==
               qint64(bytes.size());
}

struct SyncHarness
{
    explicit SyncHarness(std::vector<std::string> sockets = {}, SyncTimings timings = FastTimings())
        : ctx(dialogs, std::make_unique<SocketHidBackend>(std::move(sockets)), folder.path(),
              [this] { ++endCalls; }),
          sync(ctx, banner, timings)
    {
        QObject::connect(&sync, &SyncSession::workingBlockApplied, [this] { ++refreshCalls; });
        QObject::connect(&sync, &SyncSession::windowEnabledChanged,
                         [this](bool on) { windowEnabled.push_back(on); });
        ctx.locks().add([this](bool locked) { lockHistory.push_back(locked); });
        lockHistory.clear();
    }

    TempFolder folder;
    ScriptedDialogs dialogs;
    int endCalls = 0;
    int refreshCalls = 0;
    std::vector<bool> windowEnabled;
    std::vector<bool> lockHistory;
    AppContext ctx;
    BannerAnimation banner;
    SyncSession sync;
};

} // namespace veltra::test
