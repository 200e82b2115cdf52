#pragma once
// Runs veltra's commands in this process against emulated amplifiers on real
// sockets, with a private data folder.
#include "cli/Arguments.h"
#include "cli/CommandLineBackend.h"
#include "cli/CommandRunner.h"
#include "support/InProcessAmplifier.h"
#include "support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sstream>

namespace veltra::cli {

struct CommandResult
{
    int status = -1;
    std::string out;
    std::string err;
};

// Names the emulators' sockets in VELTRA_HID_SOCKETS for as long as it lives.
class SocketsInEnvironment
{
public:
    explicit SocketsInEnvironment(const std::vector<std::string>& paths)
    {
        std::string joined;
        for (const std::string& path : paths)
            joined += (joined.empty() ? "" : ":") + path;
        qputenv("VELTRA_HID_SOCKETS", QByteArray::fromStdString(joined));
    }
    ~SocketsInEnvironment() { qunsetenv("VELTRA_HID_SOCKETS"); }
};

class CommandFixture : public ::testing::Test
{
protected:
    CommandResult Run(const std::vector<std::string>& args,
                      std::function<void(const QString&, std::function<void()>)> served = {})
    {
        auto parsed = ParseArguments(args);
        CommandResult result;
        if (auto* usage = std::get_if<UsageError>(&parsed)) {
            ADD_FAILURE() << usage->message;
            return result;
        }
        RunEnvironment environment;
        environment.backend = CommandLineBackend;
        environment.dataBase = dataBase.isEmpty() ? data.path() : dataBase;
        environment.served = std::move(served);
        std::ostringstream out, err;
        result.status = RunCommand(std::get<Invocation>(parsed), environment, out, err);
        result.out = out.str();
        result.err = err.str();
        return result;
    }

    // A file of the data folder with these bytes; its path.
    std::string Written(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = data.file(name);
        QFile out(QString::fromStdString(path));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        EXPECT_EQ(out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())),
                  qint64(bytes.size()));
        return path;
    }

    // The DSP parameter commands (class 01) the amplifier received, in order.
    static std::vector<std::vector<uint8_t>> ParameterCommands(const test::InProcessAmplifier& amp)
    {
        std::vector<std::vector<uint8_t>> commands;
        for (auto& payload : amp.emu->state().receivedPayloads())
            if (!payload.empty() && payload[0] == 0x01)
                commands.push_back(payload);
        return commands;
    }

    TempFolder data;
    QString dataBase; // the program's data folder when not empty, else data
};

} // namespace veltra::cli
