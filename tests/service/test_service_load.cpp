// The service under load and faults, on loopback and bounded: many watchers and several editors
// at once, a client that goes in the middle of a transfer, the amplifier unplugged while
// clients watch.
#include "ServiceFixture.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <map>
#include <set>

namespace veltra::test {
namespace {

using ServiceLoad = ServiceTest;

// What one watcher heard: the changes in the order they came.
struct Watcher
{
    std::vector<QJsonObject> heard;
    std::unique_ptr<QWebSocket> socket;
    std::vector<QJsonObject> changes() const
    {
        std::vector<QJsonObject> out;
        for (const QJsonObject& m : heard)
            if (m["type"].toString() == "changed")
                out.push_back(m);
        return out;
    }
};

TEST_F(ServiceLoad, ThirtyTwoClientsHearEveryOneOfAThousandEditsOnceAndInOrder)
{
    constexpr int kClients = 32;
    constexpr int kEditors = 4;
    constexpr int kEditsEach = 250;
    std::vector<Watcher> watchers(kClients);
    for (Watcher& w : watchers)
        w.socket = Client(w.heard);
    for (const Watcher& w : watchers)
        ASSERT_EQ(w.heard.size(), 1u) << "the state first";

    // Each editor has a key of its own and alternates its values, so every edit changes it.
    const char* keys[kEditors] = {"ch1.volume", "ch2.volume", "ch1.delay", "ch2.delay"};
    const auto value = [](int edit) { return 10 + edit % 2 + (edit * 7) % 20; };
    std::map<QString, int> last;
    int id = 0;
    for (int edit = 0; edit < kEditsEach; ++edit)
        for (int e = 0; e < kEditors; ++e) {
            int v = value(edit);
            // The same value twice in a row would change nothing.
            if (last.count(keys[e]) && last[keys[e]] == v)
                v += 1;
            last[keys[e]] = v;
            watchers[e].socket->sendTextMessage(
                QStringLiteral(R"({"set": {"%1": %2}, "id": %3})").arg(keys[e]).arg(v).arg(++id));
        }
    constexpr std::size_t kEdits = kEditors * kEditsEach;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::all_of(watchers.begin(), watchers.end(),
                               [](const Watcher& w) { return w.changes().size() >= kEdits; });
        },
        120000))
        << "the first watcher heard " << watchers[0].changes().size();
    QTest::qWait(200); // nothing more may come

    for (int c = 0; c < kClients; ++c) {
        SCOPED_TRACE(c);
        const std::vector<QJsonObject> changes = watchers[c].changes();
        ASSERT_EQ(changes.size(), kEdits) << "every change once";
        std::map<QString, int> heldLast;
        for (std::size_t i = 0; i < changes.size(); ++i) {
            if (i > 0) {
                ASSERT_EQ(changes[i]["sequence"].toInteger(),
                          changes[i - 1]["sequence"].toInteger() + 1)
                    << "in order, none left out";
            }
            EXPECT_EQ(changes[i]["origin"].toString(), "network");
            const QJsonObject values = changes[i]["values"].toObject();
            for (auto it = values.begin(); it != values.end(); ++it)
                heldLast[it.key()] = it.value().toInt();
        }
        for (const char* key : keys)
            EXPECT_EQ(heldLast[key], last[key]) << key;
    }
    // Every client heard the same stream.
    for (int c = 1; c < kClients; ++c)
        ASSERT_EQ(watchers[c].changes(), watchers[0].changes());

    // The amplifier holds the last value of each: read back from it.
    ASSERT_TRUE(amp.hasAllSentBy(session.context().channel()));
    session.image().parameters().groups[0].volume = 0; // forgotten here, so it must come back
    QSignalSpy applied(&session, &Session::workingBlockApplied);
    session.RetrieveWorkingBlock();
    ASSERT_TRUE(applied.wait(20000));
    for (const char* key : keys)
        EXPECT_EQ(session.values().Get(key)->text, std::to_string(last[key])) << key;
}

TEST_F(ServiceLoad, AClientThatGoesInTheMiddleOfAnUploadLeavesItToFinish)
{
    // A transfer still ending from the start-up would answer 409.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session.context().locks().busy(); }, 10000));
    const HttpReply downloaded =
        Request(port(), "GET", "/api/v1/amplifiers/1/effect", {}, WithCode());
    ASSERT_EQ(downloaded.status, 200);
    QSignalSpy verified(&session, &Session::verificationFinished);
    QTcpSocket socket;
    // The client goes as soon as the upload shows progress: the service still waits for the
    // amplifier then.
    QObject::connect(&session, &Session::progressChanged, &socket, [&](bool visible) {
        if (visible && socket.state() != QAbstractSocket::UnconnectedState)
            socket.abort();
    });
    socket.connectToHost(QHostAddress::LocalHost, port());
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write("PUT /api/v1/amplifiers/1/effect HTTP/1.1\r\nHost: 127.0.0.1:" +
                 QByteArray::number(port()) + "\r\nAuthorization: Bearer " + kCode +
                 "\r\nContent-Length: " + QByteArray::number(downloaded.body.size()) + "\r\n\r\n" +
                 downloaded.body);
    ASSERT_TRUE(verified.wait(60000) || !verified.isEmpty());
    EXPECT_EQ(socket.state(), QAbstractSocket::UnconnectedState) << "gone before the end";
    EXPECT_TRUE(verified.front().front().toBool()) << "read back as sent";
    EXPECT_EQ(Request(port(), "GET", "/api/v1/amplifiers/1/state", {}, WithCode()).status, 200);
}

TEST_F(ServiceLoad, WatchersHearTheAmplifierGoAndComeBackWithItsWholeState)
{
    std::vector<Watcher> watchers(3);
    for (Watcher& w : watchers)
        w.socket = Client(w.heard);
    session.KeepLinked(); // as `veltra serve` does
    // How many messages of a type a watcher heard; of links, those saying `link`.
    const auto heardOf = [&](const Watcher& w, const char* type, const char* link = nullptr) {
        return std::count_if(w.heard.begin(), w.heard.end(), [&](const QJsonObject& m) {
            return m["type"].toString() == type && (!link || m["link"].toString() == link);
        });
    };

    amp.emu->stop(); // unplugged
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::all_of(watchers.begin(), watchers.end(),
                               [&](const Watcher& w) { return heardOf(w, "link", "lost") == 1; });
        },
        10000));
    ASSERT_TRUE(amp.emu->start()); // plugged in again
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::all_of(watchers.begin(), watchers.end(), [&](const Watcher& w) {
                return heardOf(w, "link", "connected") == 1 && heardOf(w, "state") == 2;
            });
        },
        30000));
    // The state resent after the link came back, not before.
    for (const Watcher& w : watchers) {
        const auto up = std::find_if(w.heard.begin(), w.heard.end(), [](const QJsonObject& m) {
            return m["type"].toString() == "link" && m["link"].toString() == "connected";
        });
        const auto state = std::find_if(w.heard.rbegin(), w.heard.rend(), [](const QJsonObject& m) {
            return m["type"].toString() == "state";
        });
        EXPECT_GT(state.base() - 1 - w.heard.begin(), up - w.heard.begin());
        EXPECT_TRUE((*state)["state"].toObject().contains("ch1"));
    }
    // And the link works again for an edit.
    ASSERT_EQ(
        Request(port(), "PATCH", "/api/v1/amplifiers/1/values", R"({"ch1.delay": 3})", WithCode())
            .status,
        200);
}

} // namespace
} // namespace veltra::test
