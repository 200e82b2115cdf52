// The firmware upgrade tool: one window that finds the amplifier, brings it into its boot
// loader, programs the firmware next to the tool and restarts it.
#include "link/CombinedHidBackend.h"
#include "platform/DataFolder.h"
#include "platform/SingleInstance.h"
#include "ui/DisplaySetup.h"
#include "ui/QtDialogs.h"
#include "upgrade/DebugForm.h"
#include "upgrade/HiddenFinder.h"
#include "upgrade/UpgradeFlow.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

using namespace veltra;
using namespace veltra::upgrade;

int main(int argc, char** argv)
{
    PrepareDisplay();
    QApplication app(argc, argv);
    app.setApplicationName(kProgramTitle);
    QtDialogs dialogs;

    const QString dataFolder = DataFolder(kProgramTitle);
    SingleInstance instance(kProgramTitle, dataFolder);
    if (!instance.acquired()) {
        Dialogs& ask = dialogs;
        ask.message(Dialogs::Icon::Critical, QString::fromUtf8(kProgramTitle),
                    QStringLiteral("程序已打开"));
        return 0;
    }

    UpgradeFlow flow(CombinedHidBackend::CreateDefault(), dialogs, dataFolder);
    flow.setFinderWindowFactory(HiddenFinder::Factory());
    flow.setBeep([] { QApplication::beep(); });
    // The tool ends at once, also from inside a download's wait: the link is released and
    // nothing else is left to save (the console lines are stored as they are typed).
    const auto endNow = [&flow] {
        flow.link().Release();
        std::fflush(nullptr);
        std::_Exit(0);
    };
    flow.setEndProgram(endNow);

    DebugForm form(flow);
    dialogs.setParentWindow(&form);
    QObject::connect(&form, &DebugForm::closeRequested, endNow);
    form.show();
    flow.load();
    return app.exec();
}
