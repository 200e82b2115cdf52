// The programs send their windows' pixels to the X server with each request: on a display
// of its own, every paint of a small patch reaches the screen.
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

TEST(DisplaySetup, EveryPaintOfASmallPatchReachesTheXServer)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    ASSERT_FALSE(xvfb.isEmpty()) << "Xvfb is needed (scripts/setup installs it)";
    QProcess server;
    // The server picks a free display and writes its number on standard output.
    server.start(xvfb,
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                  QStringLiteral("0"), QStringLiteral("320x240x24"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp")});
    ASSERT_TRUE(server.waitForStarted(5000));
    QByteArray number;
    while (!number.contains('\n') && server.waitForReadyRead(10000))
        number += server.readAllStandardOutput();
    bool isNumber = false;
    number.trimmed().toInt(&isNumber);
    ASSERT_TRUE(isNumber) << number.constData();

    const auto probe = [&](const QString& switchValue) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("QT_XCB_NO_MITSHM"));
        if (!switchValue.isNull())
            env.insert(QStringLiteral("QT_XCB_NO_MITSHM"), switchValue);
        env.insert(QStringLiteral("DISPLAY"), ":" + QString::fromLatin1(number.trimmed()));
        QProcess run;
        run.setProcessEnvironment(env);
        run.start(QStringLiteral(VELTRA_X_PAINT_PROBE), {});
        EXPECT_TRUE(run.waitForFinished(30000));
        return std::make_pair(run.exitCode(), QString::fromLocal8Bit(run.readAll()));
    };
    const auto [code, output] = probe(QString());
    EXPECT_EQ(code, 0) << output.toStdString();
    EXPECT_TRUE(output.startsWith("QT_XCB_NO_MITSHM=1\n")) << output.toStdString();
    // Someone who set the switch keeps their value.
    const auto [kept, keptOutput] = probe(QStringLiteral("2"));
    EXPECT_EQ(kept, 0) << keptOutput.toStdString();
    EXPECT_TRUE(keptOutput.startsWith("QT_XCB_NO_MITSHM=2\n")) << keptOutput.toStdString();

    server.terminate();
    server.waitForFinished(5000);
}

} // namespace
