// The composed main window: every button and menu item has exactly one action,
// and a second registration is refused instead of silently replacing the first.
#include "RunningApplication.h"
#include "app/widgets/Command3.h"

#include <stdexcept>

namespace veltra::test {
namespace {

using WindowComposition = RunningApplication;

TEST_F(WindowComposition, ASecondActionForAButtonOrMenuItemIsRefused)
{
    int replacementRuns = 0;
    const auto replacement = [&replacementRuns] { ++replacementRuns; };
    for (Command3 button : {Command3::EqualiserOn, Command3::EqualiserBypass, Command3::LimiterOn,
                            Command3::LimiterBypass, Command3::HighPassOn, Command3::HighPassBypass,
                            Command3::LowPassOn, Command3::LowPassBypass, Command3::LoadEffectFile,
                            Command3::SaveEffectFile})
        EXPECT_THROW(main->setCommand3Action(button, replacement), std::logic_error)
            << ObjectNameOf(button).toStdString();
    for (const char* item : {"m_FileLoad", "m_FileSave", "m_FactoryDefault", "m_PinkNoise",
                             "m_read", "m_About", "m_FirmwareUpgrade", "m_RemoteControl"})
        EXPECT_THROW(main->setMenuAction(item, replacement), std::logic_error) << item;

    // The first registration still runs: Bypass turns CH1's limiter off.
    main->ChannelButtonClick(0);
    main->Command3Click(Command3::LimiterBypass);
    EXPECT_EQ(replacementRuns, 0);
    const auto& parameters = app->context().image().parameters();
    const auto& limiter = parameters.groups[std::size_t(parameters.system.selectedGroup)].limiter;
    EXPECT_EQ(limiter.off, 1);
    main->Command3Click(Command3::LimiterOn);
    EXPECT_EQ(limiter.off, 0);
}

} // namespace
} // namespace veltra::test
