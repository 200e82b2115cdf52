// The tool's saves are named like the control application's, and at its start it
// removes what one killed half-way left in its folder, as the application does.
#include "UpgradeFixture.h"
#include "support/EndedProcess.h"
#include "upgrade/FileBytes.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace upgrade_test;
using namespace veltra::upgrade;
namespace fs = std::filesystem;

namespace {

class InterruptedSavesTest : public UpgradeFixture
{
};

// The temporary file a patch of target writes before it is committed.
std::string PatchTemporary(const std::string& target)
{
    FilePatch patch(target);
    if (!patch.open())
        return {};
    for (const auto& entry : fs::directory_iterator(fs::path(target).parent_path()))
        if (entry.path().filename().string().rfind(".veltra-save-", 0) == 0)
            return entry.path().filename().string();
    return {};
}

TEST_F(InterruptedSavesTest, ThoseOfEndedProcessesGoAtTheToolsStart)
{
    // A patch's temporary file, as a kill during the conversion would leave it.
    const std::string temporary = PatchTemporary(HomeFile("VELTRA.bin"));
    const std::string mine = std::to_string(::getpid());
    ASSERT_EQ(temporary.rfind(".veltra-save-" + mine + "-", 0), 0u) << temporary;
    ASSERT_EQ(temporary.substr(temporary.size() - 11), "-VELTRA.bin") << temporary;
    const pid_t ended = veltra::test::EndedProcessId();
    const std::string gone = std::to_string(ended);
    const std::string stale = ".veltra-save-" + gone + "-0-VELTRA.bin";
    const std::string running = ".veltra-save-" + mine + "-7-VELTRAV03.hex";
    for (const std::string& name : {stale, running})
        std::ofstream(HomeFile(name.c_str())) << "x";

    Tool().load();
    EXPECT_FALSE(fs::exists(HomeFile(stale.c_str())));
    EXPECT_TRUE(fs::exists(HomeFile(running.c_str()))) << "its process still runs";
    EXPECT_TRUE(Tool().diagnostics().lines().contains(QString::fromStdString(
        "Removed " + HomeFile("") + stale + ", left by an interrupted save.")));
}

} // namespace
