// Programming a 64 KiB firmware from its HEX file into the emulated boot loader on the frames
// of a full-speed USB link: a block reaches the amplifier in the frame after its writing and
// the acknowledgement leaves in the frame after that, so the link bound is 2 ms a block; the
// result is reported as a ratio to that bound ("ratio_to_link_bound").
#include "QuietDialogs.h"
#include "emulator/EmulatorThread.h"
#include "link/SocketHidBackend.h"
#include "upgrade/HexText.h"
#include "upgrade/UpgradeFlow.h"
#include "upgrade/UpgradeTexts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>

using namespace veltra;

namespace {

constexpr std::size_t kImageBytes = 64 * 1024;
constexpr std::size_t kBlocks = kImageBytes / 32;

// 64 KiB from address 0x08004000 (under 0800, then 0801 past 0xFFFF).
std::string FirmwareHex(std::vector<std::uint8_t>& image)
{
    image.resize(kImageBytes);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = std::uint8_t(i * 13 + i / 251);
    std::string text;
    int upper = -1;
    for (std::size_t at = 0; at < image.size(); at += 16) {
        const std::uint32_t address = 0x4000 + std::uint32_t(at);
        if (int(address >> 16) != upper) {
            upper = int(address >> 16);
            text += linearRecord(std::uint16_t(0x0800 | upper)) + "\r\n";
        }
        text += dataRecord(std::uint16_t(address),
                           std::vector<std::uint8_t>(image.begin() + long(at),
                                                     image.begin() + long(at) + 16)) +
                "\r\n";
    }
    return text + ":00000001FF\r\n";
}

void BM_ProgramFirmware64KiB(benchmark::State& state)
{
    std::vector<std::uint8_t> image;
    const std::string hex = FirmwareHex(image);
    for (auto _ : state) {
        QTemporaryDir dir;
        std::ofstream((dir.path() + "/" + upgrade::kFirmwareHexFile).toStdString(),
                      std::ios::binary)
            << hex;
        emulator::EmulatorSettings settings;
        settings.socketPath = (dir.path() + "/amp.sock").toStdString();
        settings.flashPath = (dir.path() + "/flash.bin").toStdString();
        settings.mode = emulator::AmplifierMode::BootLoader;
        settings.usbFrames = true;
        emulator::EmulatorThread amplifier(settings);
        // Every message is printed and answered Ok.
        bench::QuietDialogs dialogs([](const QString& text, Dialogs::Buttons) {
            std::fprintf(stderr, "message: %s\n", text.toUtf8().constData());
            return Dialogs::Answer::Ok;
        });
        upgrade::UpgradeFlow tool(
            std::make_unique<SocketHidBackend>(std::vector<std::string>{settings.socketPath}),
            dialogs, dir.path());
        int ends = 0;
        tool.setEndProgram([&ends] { ++ends; });
        if (!amplifier.start() || !tool.FindTheHid()) {
            state.SkipWithError("emulator not reachable");
            return;
        }
        tool.channel().start();
        tool.logProcessor().start();

        QElapsedTimer timer;
        timer.start();
        tool.Command6();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);

        if (ends != 1 || amplifier.firmware() != image) {
            state.SkipWithError("firmware not programmed");
            return;
        }
        const double bound = 2e-3 * double(kBlocks);
        state.counters["blocks"] = double(kBlocks);
        state.counters["ms_per_block"] = seconds * 1e3 / double(kBlocks);
        state.counters["ratio_to_link_bound"] = seconds / bound;
    }
}
BENCHMARK(BM_ProgramFirmware64KiB)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
