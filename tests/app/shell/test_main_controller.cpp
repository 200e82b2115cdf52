// The main window's logic without the window: a refresh in CH1+CH2 and the
// one-time exit.
#include "app/shell/MainController.h"
#include "link/SocketHidBackend.h"
#include "session/AppContext.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace veltra::test {
namespace {

// Builds an AppContext and a MainController without any window: the backend has no sockets, so no
// amplifier is reached, the end callback counts endCalls, and program launches are only recorded
// in started.
struct ControllerHarness
{
    // The initialiser list uses dialogs, folder and the two counters, which works only because
    // those members are declared above ctx and controller and so are constructed first.
    ControllerHarness()
        : ctx(dialogs, std::make_unique<SocketHidBackend>(std::vector<std::string>{}),
              folder.path(), [this] { ++endCalls; }),
          controller(ctx, [this](const QString& program) {
              started << program;
              return true;
          })
    {
    }
    // Reads the image file from disk rather than from memory, so it shows what a save actually
    // wrote; 0xEE marks a missing file or an address past its end, and differs from every byte the
    // tests expect.
    std::uint8_t SavedByte(int address) const
    {
        QFile file(QString::fromStdString(ctx.image().filePath()));
        if (!file.open(QIODevice::ReadOnly))
            return 0xEE;
        const QByteArray bytes = file.readAll();
        return address < bytes.size() ? std::uint8_t(bytes[address]) : 0xEE;
    }

    TempFolder folder;
    ScriptedDialogs dialogs;
    int endCalls = 0;
    QStringList started;
    AppContext ctx;
    MainController controller;
};

// During a refresh in CH1+CH2, a store made by a control's handler reaches only CH1 and an exit
// save keeps the link flag; once the refresh ends, mirroring resumes and CH2 takes CH1's volume,
// -3.
TEST(MainController, LinkedRefreshNeitherMirrorsNorUnlinksTheImage)
{
    ControllerHarness h;
    // With both channels selected, only group 0 is refreshed, which the expected event list
    // reflects.
    StoreSelection(h.ctx.image(), ChannelSelection::Both);
    auto& groups = h.ctx.image().parameters().groups;
    groups[0].volume = -3.0f;
    groups[1].volume = -20.0f;

    std::vector<std::string> events;
    QObject::connect(&h.controller, &MainController::selectionShown, [&](ChannelSelection s) {
        events.push_back(s == ChannelSelection::Both ? "both" : "other");
    });
    QObject::connect(&h.controller, &MainController::groupRefreshed, [&](int group) {
        events.push_back("group " + std::to_string(group));
        // A control's handler stores what it shows; CH2 keeps its own value.
        EXPECT_EQ(h.ctx.editor().Store(ChannelField::OutputVolume, 0), std::vector<int>{0});
        EXPECT_FLOAT_EQ(groups[1].volume, -20.0f);
        // A save while the refresh waits for the amplifier keeps CH1+CH2.
        ASSERT_TRUE(h.controller.SaveOnExit());
        EXPECT_EQ(h.SavedByte(layout::sys::kLinkFlag), 1);
    });
    QObject::connect(&h.controller, &MainController::presetLabelChanged,
                     [&](const QString&) { events.push_back("label"); });

    h.controller.Refresh();
    EXPECT_EQ(events, (std::vector<std::string>{"both", "group 0", "label"}));
    EXPECT_EQ(h.controller.shownSelection(), ChannelSelection::Both);
    EXPECT_TRUE(h.ctx.editor().linked()) << "mirroring resumes after the refresh";
    // After the refresh the same store reaches groups 0 and 1, and CH2's -20 is overwritten with
    // -3.
    EXPECT_EQ(h.ctx.editor().Store(ChannelField::OutputVolume, 0), (std::vector<int>{0, 1}));
    EXPECT_FLOAT_EQ(groups[1].volume, -3.0f);
}

// The exit save replaces the image once: killed at any moment, the file holds
// either the old system block and slot 0 or both new ones, never a mix.
TEST(MainController, TheExitSaveReplacesTheImageInOneStep)
{
    ControllerHarness h;
    // Writes a first file with the old contents, so the exit save has an existing file to replace.
    ASSERT_TRUE(h.ctx.image().SaveWorkingBlock());
    h.ctx.image().SetByte(layout::sys::kLinkFlag, 1);
    h.ctx.image().SetByte(layout::kWorkingSlotBase + layout::slot::Volume(0), 0x42);

    // Non-blocking, so the read loop below ends once the queued events are drained instead of
    // blocking.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // IN_MOVED_TO fires when a file is renamed into the folder, so a save that writes elsewhere
    // and renames the result over the image raises exactly one such event.
    ASSERT_GE(::inotify_add_watch(watch, h.folder.path().toLocal8Bit().constData(), IN_MOVED_TO),
              0);
    ASSERT_TRUE(h.controller.SaveOnExit());
    int replacements = 0;
    // Aligned because the buffer is read through inotify_event pointers.
    alignas(inotify_event) char events[4096];
    for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;)
        for (char* at = events; at < events + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            replacements += event->len > 0 && std::string(event->name) == "SST25VF04.bin";
            // Each event is a fixed header followed by len bytes of zero-padded name, so the next
            // event starts after both.
            at += sizeof(inotify_event) + event->len;
        }
    ::close(watch);
    EXPECT_EQ(replacements, 1);
    EXPECT_EQ(h.SavedByte(layout::sys::kLinkFlag), 1);
    EXPECT_EQ(h.SavedByte(int(layout::kWorkingSlotBase + layout::slot::Volume(0))), 0x42);
}

// Two Close calls end the program once; after an accepted upgrade hand-over, a later Close still
// gives one end call in all and does not save byte 9.
TEST(MainController, TheProgramEndsOnceWhetherClosedOrHandedToTheUpgradeTool)
{
    {
        ControllerHarness h;
        h.controller.Close();
        h.controller.Close();
        EXPECT_EQ(h.endCalls, 1);
    }
    ControllerHarness h;
    // The Yes answer confirms the upgrade, so the launcher lambda records one program.
    h.dialogs.answers = {Dialogs::Answer::Yes};
    h.controller.LaunchUpgrade();
    ASSERT_EQ(h.started.size(), 1);
    h.ctx.image().SetByte(9, 55);
    h.controller.Close(); // the window closing after the hand-over saves nothing more
    EXPECT_EQ(h.endCalls, 1);
    // The byte set after the hand-over is not in the file: it is either missing (0xEE) or still
    // holds the older value.
    EXPECT_NE(h.SavedByte(9), 55);
}

} // namespace
} // namespace veltra::test
