// VELTRAMKII: the control application.
#include "app/shell/ControlApplication.h"
#include "app/shell/MainWindow.h"
#include "files/SafeFile.h"
#include "link/CombinedHidBackend.h"
#include "platform/DataFolder.h"
#include "platform/SingleInstance.h"
#include "store/ConvertedDatabase.h"
#include "store/EffectFile.h"
#include "ui/DisplaySetup.h"
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void OnTerminate(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

int main(int argc, char** argv)
{
    veltra::PrepareDisplay();
    QApplication app(argc, argv);
    QApplication::setApplicationName("VELTRAMKII");
    veltra::QtDialogs dialogs;

    const QString dataFolder = veltra::DataFolder("VELTRAMKII");
    auto instance = std::make_unique<veltra::SingleInstance>("VELTRAMKII", dataFolder);
    if (!instance->acquired()) {
        dialogs.message(veltra::Dialogs::Icon::Information, veltra::kProgramTitle,
                        "It's already running.", veltra::Dialogs::Buttons::Ok);
        return 0;
    }

    // Ending "at once" leaves the event loops and handlers where they are.
    auto endProgram = [&instance] {
        instance.reset();
        std::fflush(nullptr);
        std::_Exit(0);
    };
    // A first start begins with the factory database the build put beside the program.
    const veltra::FileResult started = veltra::StartFromFactoryFile(
        dataFolder.toStdString(),
        (QCoreApplication::applicationDirPath() + "/" + veltra::kFactoryFileName).toStdString());
    veltra::ControlApplication application(dialogs, veltra::CombinedHidBackend::CreateDefault(),
                                           dataFolder, endProgram);
    if (!started)
        application.context().diagnostics().append(QString::fromStdString(started.error()));
    // What a save killed half-way left behind is of no use to anyone.
    for (const std::string& line : veltra::RemoveInterruptedSaves(
             {dataFolder.toStdString(),
              (dataFolder + "/" + veltra::kStagingFolderName).toStdString()}))
        application.context().diagnostics().append(QString::fromStdString(line));

    // A desktop logging out sends SIGTERM: close the main window so its exit
    // save runs, as for any other close request.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) == 0) {
        std::signal(SIGTERM, OnTerminate);
        std::signal(SIGINT, OnTerminate);
        auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [&] {
            char byte;
            [[maybe_unused]] const auto got = ::read(signalPipe[0], &byte, 1);
            if (auto* window = application.mainWindow())
                window->close();
            else
                endProgram();
        });
    }

    application.Start();
    return app.exec();
}
