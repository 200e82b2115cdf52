#include "platform/SingleInstance.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <optional>

namespace veltra {
namespace {

// One data folder, one instance: whichever runtime folder each was started
// with (another session, another XDG_RUNTIME_DIR).
TEST(SingleInstance, OneInstancePerRuntimeFolderAndPerDataFolder)
{
    TempFolder runtimeA, runtimeB, dataA, dataB;
    const struct
    {
        const char* name;
        QString secondRuntime, secondData;
        bool secondRuns;
    } cases[] = {
        {"same runtime and data folder", runtimeA.path(), dataA.path(), false},
        {"same data folder, other runtime folder", runtimeB.path(), dataA.path(), false},
        {"same runtime folder, other data folder", runtimeA.path(), dataB.path(), false},
        {"other runtime and data folder", runtimeB.path(), dataB.path(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<SingleInstance> first(std::in_place, "veltra-test", dataA.path(),
                                            runtimeA.path());
        ASSERT_TRUE(first->acquired());
        {
            SingleInstance second("veltra-test", c.secondData, c.secondRuntime);
            EXPECT_EQ(second.acquired(), c.secondRuns);
        }
        // Once the first ends, a refused one may start (and a refused one
        // took nothing from the first).
        first.reset();
        SingleInstance later("veltra-test", c.secondData, c.secondRuntime);
        EXPECT_TRUE(later.acquired());
    }
}

TEST(SingleInstance, AReadOnlyDataFolderIsNoOtherInstance)
{
    TempFolder runtime;
    SingleInstance only("veltra-test", "/nonexistent/data", runtime.path());
    EXPECT_TRUE(only.acquired());
}

} // namespace
} // namespace veltra
