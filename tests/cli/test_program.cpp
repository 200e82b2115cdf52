// The veltra program itself: usage errors end it with status 2 before any
// amplifier is touched, and help ends it with 0.
#include "support/InProcessAmplifier.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace veltra::cli {
namespace {

// Holds what one run of the program left behind: its exit code and everything it wrote to standard
// output and standard error, decoded as UTF-8.
struct Ran
{
    int status = -1;
    QString out;
    QString err;
};

// Starts the executable at the path the build gives as VELTRA_CLI and waits up to thirty seconds
// for it to exit. A run that times out fails the test, but the function still returns whatever was
// read.
Ran Veltra(const QStringList& arguments)
{
    QProcess veltra;
    veltra.start(QStringLiteral(VELTRA_CLI), arguments);
    EXPECT_TRUE(veltra.waitForFinished(30000));
    return {veltra.exitCode(), QString::fromUtf8(veltra.readAllStandardOutput()),
            QString::fromUtf8(veltra.readAllStandardError())};
}

TEST(Program, BadUsageEndsWithTwoAndSendsNothing)
{
    // A running in-process amplifier gives each command a real device path. A usage error
    // therefore cannot come from a missing device; it has to be caught first.
    test::InProcessAmplifier amp;
    const QString device = QString::fromStdString(amp.socketPath());
    const struct
    {
        QStringList arguments;
        QString message;
    } cases[] = {
        {{"set", "ch1.delay", "300", "--device", device},
         "veltra: ch1.delay: 300 is outside the range 0 to 100 ms\n"},
        {{"set", "ch1.eq.12.gain", "1", "--device", device},
         "veltra: unknown key \"ch1.eq.12.gain\" (see veltra set --help)\n"},
        {{"status", "--verbose", "--device", device}, "veltra: unknown option --verbose\n"},
        {{}, "veltra: no command given (see veltra --help)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Ran ran = Veltra(c.arguments);
        EXPECT_EQ(ran.status, 2);
        EXPECT_EQ(ran.out, "");
        EXPECT_TRUE(ran.err.endsWith(c.message)) << ran.err.toStdString();
    }
    // No connection after all four runs shows that each usage error ended the program before it
    // opened the device.
    EXPECT_EQ(amp.emu->state().connections, 0);
}

TEST(Program, HelpEndsWithZero)
{
    const Ran ran = Veltra({"set", "--help"});
    EXPECT_EQ(ran.status, 0);
    EXPECT_TRUE(ran.out.startsWith("usage: veltra set KEY VALUE")) << ran.out.toStdString();
}

} // namespace
} // namespace veltra::cli
