// Private memory of the control application over repeated effect-file loads, connected to
// the emulated amplifier with the main window shown: each load takes the file into the
// image and uploads it (218 blocks, read back and compared), or, in demonstration mode,
// refreshes every control and refills the preset lists at once. Memory after the first
// load is the baseline (the first load builds what every later one reuses). Library pages
// count as private only while no other process maps them: with other Qt programs running
// the clean part moves by megabytes either way, the written part does not.
//   goal: 100 loads within 1 MB of the first (20 loads: under 300 kB)
// With "real", the program's own dialogs are shown and answered by the benchmark, the file
// dialog included.
// Usage: bench_app_effect_loads [loads] [connected|demo] [quiet|real]
#include "ConnectedStart.h"
#include "app/shell/ControlApplication.h"
#include "app/shell/MainWindow.h"
#include "link/SocketHidBackend.h"
#include "session/SyncSession.h"
#include "ui/QtDialogs.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <string>
#include <vector>

using namespace veltra;

namespace {

class ChoosingDialogs : public bench::QuietDialogs
{
public:
    // Every message is printed: a load that does not finish says why.
    explicit ChoosingDialogs(QString file)
        : QuietDialogs([](const QString& text, Buttons buttons) {
              std::fprintf(stderr, "message: %s\n", text.toUtf8().constData());
              return buttons == Buttons::Ok ? Answer::Ok : Answer::Yes;
          }),
          file_(std::move(file))
    {
    }
    std::optional<QString> openFile(const QString&, const QString&, const QString&,
                                    const QString&) override
    {
        return file_;
    }

private:
    QString file_;
};

// Answers the program's own dialogs as they come up: the file dialog with the effect file,
// every question with Yes.
void AnswerRealDialogs(const QString& effect)
{
    auto* answerer = new QTimer(qApp);
    QObject::connect(answerer, &QTimer::timeout, [effect] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            files->selectFile(effect);
            QMetaObject::invokeMethod(files, "accept"); // its own Open button
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            QAbstractButton* yes = box->button(QMessageBox::Yes);
            yes ? yes->click() : box->accept();
        }
    });
    answerer->start(20);
}

// Private memory in kB: what the process wrote (Private_Dirty) and the pages of its files
// that only it maps (Private_Clean). The clean part follows the page cache: library pages
// come and go as the machine needs memory, so it is shown apart.
struct PrivateMemory
{
    long dirty = 0;
    long clean = 0;
    long total() const { return dirty + clean; }
};

PrivateMemory PrivateKb()
{
    PrivateMemory memory;
    QFile file("/proc/self/smaps_rollup");
    if (!file.open(QIODevice::ReadOnly))
        return {-1, -1};
    for (const QByteArray& line : file.readAll().split('\n')) {
        const long kb = line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toLong();
        if (line.startsWith("Private_Clean:"))
            memory.clean += kb;
        else if (line.startsWith("Private_Dirty:"))
            memory.dirty += kb;
    }
    return memory;
}

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

int main(int argc, char** argv)
{
    bench::OffscreenUnlessOnDisplay();
    QApplication app(argc, argv);
    const int loads = argc > 1 ? std::max(2, std::atoi(argv[1])) : 100;
    const bool connected = argc <= 2 || std::string(argv[2]) != "demo";
    QGuiApplication::setQuitOnLastWindowClosed(false);

    bench::BenchAmplifier amplifier;
    if (connected && !amplifier.start())
        return 1;
    const QString effect = amplifier.folder() + "/Hall.VELTRA";
    // The build's factory database lies beside the benchmark, as beside the program.
    if (!QFile::copy(QCoreApplication::applicationDirPath() + "/Factory.VELTRA", effect)) {
        std::fprintf(stderr, "no effect file to load\n");
        return 1;
    }
    ChoosingDialogs quiet(effect);
    QtDialogs real;
    const bool realDialogs = argc > 3 && std::string(argv[3]) == "real";
    Dialogs& dialogs = realDialogs ? static_cast<Dialogs&>(real) : quiet;
    if (realDialogs)
        AnswerRealDialogs(effect);
    SyncTimings timings;
    timings.retrievalPauseMs = 50; // pauses that only make the run longer
    timings.verifiedPauseMs = 50;
    std::vector<std::string> sockets;
    if (connected)
        sockets.push_back(amplifier.socketPath());
    ControlApplication program(
        dialogs, std::make_unique<SocketHidBackend>(sockets), amplifier.folder(), [] {}, timings,
        [](const QString&) { return false; });
    if (connected && !bench::ConnectAndSettle(program))
        return 1;
    if (!connected)
        program.Demo();
    Settle();
    auto* load = program.mainWindow()->findChild<QAction*>("m_FileLoad");
    if (!load) {
        std::fprintf(stderr, "no load menu entry\n");
        return 1;
    }
    bool verified = false;
    QObject::connect(&program.sync(), &SyncSession::verificationFinished,
                     [&verified] { verified = true; });
    const auto loadOnce = [&] {
        verified = false;
        load->trigger();
        if (connected &&
            !bench::WaitFor(verified, &program.sync(), &SyncSession::verificationFinished, 60000))
            return false;
        Settle();
        return true;
    };
    if (!loadOnce())
        return 1;
    const PrivateMemory first = PrivateKb();
    PrivateMemory after20 = first;
    for (int i = 2; i <= loads; ++i) {
        if (!loadOnce()) {
            std::fprintf(stderr, "load %d did not finish\n", i);
            return 1;
        }
        if (i == 20)
            after20 = PrivateKb();
    }
    const PrivateMemory last = PrivateKb();
    const auto growth = [&first](const PrivateMemory& now) {
        return QStringLiteral("%1 kB (written %2 kB, clean file pages %3 kB)")
            .arg(now.total() - first.total(), 0, 10)
            .arg(now.dirty - first.dirty)
            .arg(now.clean - first.clean)
            .toStdString();
    };
    std::printf("%s, %s dialogs: private memory after the first load %ld kB (written %ld kB); "
                "after 20 loads %s (goal < 300 kB: ratio %.2f); after %d loads %s (goal < 1024 "
                "kB: ratio %.2f)\n",
                connected ? "connected" : "demonstration", realDialogs ? "real" : "quiet",
                first.total(), first.dirty, growth(after20).c_str(),
                double(after20.total() - first.total()) / 300.0, loads, growth(last).c_str(),
                double(last.total() - first.total()) / 1024.0);
    return 0;
}
