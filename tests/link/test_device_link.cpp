// The device search and the report paths against socket HID devices.
#include "FakeSocketDevice.h"
#include "link/DeviceLink.h"
#include "link/ReportDescriptor.h"
#include "link/SocketHidBackend.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>

using namespace veltra;

namespace {

struct Search
{
    explicit Search(std::vector<std::string> paths) : backend(std::move(paths))
    {
        link.setReactions([this] { ++found; }, [this] { ++notFound; });
    }
    SocketHidBackend backend;
    DiagnosticsList diagnostics;
    DeviceLink link{backend, diagnostics};
    int found = 0, notFound = 0;
};

// Each error number keeps its own system text, however often and in whatever order asked.
TEST(SystemErrorText, IsTheSystemsTextForEachNumber)
{
    for (int round = 0; round < 2; ++round)
        for (const int number : {0, ENODEV, EACCES, ENOENT, EBUSY})
            EXPECT_EQ(SystemErrorText(number), QString::fromLocal8Bit(std::strerror(number)))
                << number;
    EXPECT_NE(SystemErrorText(ENODEV), SystemErrorText(EACCES));
}

bool WaitForReport(DeviceLink& link, std::vector<uint8_t>& out, int ms = 2000)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (link.ReadReport(out) && out[1] == 0xFA)
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return false;
}

} // namespace

TEST(DeviceLink, SkipsOtherProductsAndTakesTheFirstMatch)
{
    TempFolder dir;
    FakeSocketDevice other(dir.file("other"), 0x0483, 0x1234);
    FakeSocketDevice first(dir.file("first"), 0x0483, 0x5750);
    FakeSocketDevice second(dir.file("second"), 0x0483, 0x5750);
    Search s({dir.file("missing"), dir.file("other"), dir.file("first"), dir.file("second")});

    ASSERT_TRUE(s.link.FindTheHid());
    EXPECT_EQ(s.found, 1);
    EXPECT_TRUE(s.link.detected());
    EXPECT_TRUE(s.link.everConnected());
    EXPECT_EQ(s.link.inputReportLength(), 65);

    const QStringList& lines = s.diagnostics.lines();
    EXPECT_TRUE(lines.contains("  Error in filling HIDD_ATTRIBUTES structure.")); // missing
    EXPECT_TRUE(lines.contains("  Product ID: 1234"));                            // other
    EXPECT_EQ(lines.count("CloseHandle（关闭此接口）"), 2);                       // missing, other
    EXPECT_EQ(lines.count("  设备找到了！"), 1);
    EXPECT_TRUE(lines.contains("  Input Report Byte Length: 65"));
    EXPECT_FALSE(lines.contains("    " + QString::fromStdString(dir.file("second"))));
    EXPECT_EQ(lines.last(), "  Result = " + SystemErrorText(0)); // CreateEvent closes the search
    EXPECT_EQ(second.connections(), 0);
}

TEST(DeviceLink, NoDeviceEndsNotFoundAndRefusesIo)
{
    Search s({});
    EXPECT_FALSE(s.link.FindTheHid());
    EXPECT_EQ(s.notFound, 1);
    EXPECT_TRUE(s.diagnostics.lines().contains("DestroyDeviceInfoList（释放资源）"));
    s.link.WriteReport({0xFA});
    std::vector<uint8_t> buffer{1, 2, 3};
    EXPECT_FALSE(s.link.ReadReport(buffer));
    EXPECT_EQ(buffer, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(s.diagnostics.lines().contains("写入失败请先联接"));
    EXPECT_TRUE(s.diagnostics.lines().contains("读出失败请先联接"));
}

TEST(DeviceLink, WritesFullReportsReadsInOrderAndSearchesAgainAfterLoss)
{
    TempFolder dir;
    FakeSocketDevice device(dir.file("amp"), 0x0483, 0x5750);
    Search s({dir.file("amp")});
    ASSERT_TRUE(s.link.FindTheHid());
    s.link.setConnected(true);

    std::vector<uint8_t> frame(64, 0x33);
    s.link.WriteReport(frame);
    QElapsedTimer t;
    t.start();
    while (device.reports().empty() && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(device.reports().size(), 1u);
    EXPECT_EQ(device.reports()[0].size(), 65u);
    EXPECT_EQ(device.reports()[0][0], 0);
    EXPECT_EQ(device.reports()[0][64], 0x33);

    std::vector<uint8_t> in(65, 0);
    in[1] = 0xFA;
    for (uint8_t i = 1; i <= 3; ++i) {
        in[2] = i;
        device.send(in);
    }
    std::vector<uint8_t> got;
    for (uint8_t i = 1; i <= 3; ++i) {
        ASSERT_TRUE(WaitForReport(s.link, got));
        EXPECT_EQ(got.size(), 65u);
        EXPECT_EQ(got[2], i);
    }

    // The device goes away: the read fails, the link counts as lost, and the next
    // write runs a whole search again (with its reaction).
    device.dropClient();
    t.restart();
    while (s.link.detected() && t.elapsed() < 2000) {
        s.link.ReadReport(got);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_FALSE(s.link.detected());
    // The found reaction runs events; a frame sent from there (a keep-alive) is
    // built in the same buffer as the one waiting on the search. Both go out.
    std::vector<uint8_t> buffer(64, 0x44);
    s.link.setReactions(
        [&] {
            ++s.found;
            buffer.assign(64, 0x55);
            s.link.WriteReport(buffer);
        },
        [] {});
    s.link.WriteReport(buffer);
    EXPECT_EQ(s.found, 2);
    EXPECT_TRUE(s.link.detected());
    EXPECT_EQ(device.connections(), 2);
    t.restart();
    while (device.reports().size() < 3 && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(device.reports().size(), 3u);
    EXPECT_EQ(device.reports()[1][1], 0x55) << "the frame sent during the search";
    EXPECT_EQ(device.reports()[2][1], 0x44) << "the frame that started the search";
}

TEST(SocketHidDevice, AnInterruptedReadEndsAtOnceAndTheNextOneStillReads)
{
    TempFolder dir;
    FakeSocketDevice device(dir.file("amp"), 0x0483, 0x5750);
    SocketHidBackend backend({dir.file("amp")});
    int error = 0;
    std::unique_ptr<HidDevice> opened = backend.open(dir.file("amp"), error);
    ASSERT_NE(opened, nullptr) << error;

    // A read that would wait a minute is ended from another thread, as releasing the link
    // does; the test would take that minute if it were not.
    constexpr int kMinuteMs = 60000;
    std::vector<uint8_t> report;
    ReadResult result = ReadResult::Report;
    QElapsedTimer waited;
    waited.start();
    std::thread reader([&] { result = opened->read(report, kMinuteMs); });
    opened->interruptRead();
    reader.join();
    EXPECT_EQ(result, ReadResult::Timeout);
    EXPECT_LT(waited.elapsed(), kMinuteMs / 2);

    std::vector<uint8_t> in(65, 0);
    in[1] = 0xFA;
    device.send(in);
    EXPECT_EQ(opened->read(report, 5000), ReadResult::Report);
    EXPECT_EQ(report[1], 0xFA);
}

TEST(ReportDescriptor, ReadsVendorReportLengths)
{
    // Vendor page FF00, usage 1; 64-byte input and output reports without ids.
    const std::vector<uint8_t> descriptor = {
        0x06, 0x00, 0xFF, // Usage Page (vendor)
        0x09, 0x01,       // Usage 1
        0xA1, 0x01,       // Collection (application)
        0x09, 0x02, 0x15, 0x00, 0x26, 0xFF, 0x00,
        0x75, 0x08, 0x95, 0x40, 0x81, 0x02, // Input: 64 x 8 bits
        0x09, 0x03, 0x95, 0x40, 0x91, 0x02, // Output: 64 x 8 bits
        0xC0};
    const ReportLengths lengths = ParseReportDescriptor(descriptor);
    EXPECT_EQ(lengths.input, 65);
    EXPECT_EQ(lengths.output, 65);
    EXPECT_EQ(lengths.feature, 0);
    EXPECT_EQ(lengths.usagePage, 0xFF00);
    EXPECT_EQ(lengths.usage, 1);
}
