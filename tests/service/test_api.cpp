// The service against the emulated amplifier over real sockets on loopback: every endpoint, its
// refusals, and the event stream that tells every client every change with its origin.
#include "ServiceFixture.h"

#include "device/ImageLayout.h"
#include "session/ChannelSelection.h"
#include "session/StatusReport.h"
#include <QDir>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>
#include <gtest/gtest.h>

namespace veltra::test {
namespace {

// Each case goes out on its own socket, and only its status is checked. The code must come as a
// Bearer Authorization header; a bare code without the scheme counts as none. A foreign Origin or
// Host is refused with 403 even when the code is given. The page, its script and the description
// are served without any code.
TEST_F(ServiceTest, RequestsWithoutTheCodeFromElsewhereOrTooLargeAreRefusedWithTheirStatus)
{
    // The one Origin accepted is the service's own loopback address with its listening port, so
    // the same host on port 1 is still refused.
    const QByteArray own = "http://127.0.0.1:" + QByteArray::number(port());
    struct Case
    {
        const char* what;
        QByteArray method, path, body;
        QList<QPair<QByteArray, QByteArray>> headers;
        int status;
    } cases[] = {
        {"no code", "GET", "/api/v1/amplifiers", {}, {}, 401},
        {"wrong code",
         "GET",
         "/api/v1/amplifiers",
         {},
         {{"Authorization", "Bearer wrongcode12345"}},
         401},
        {"code of another scheme",
         "GET",
         "/api/v1/amplifiers",
         {},
         {{"Authorization", kCode}},
         401},
        {"a page elsewhere",
         "GET",
         "/api/v1/amplifiers",
         {},
         WithCode({{"Origin", "http://evil.example"}}),
         403},
        {"a name pointed at this machine",
         "GET",
         "/api/v1/amplifiers",
         {},
         WithCode({{"Host", "evil.example:80"}}),
         403},
        {"the page of another port",
         "GET",
         "/api/v1/amplifiers",
         {},
         WithCode({{"Origin", "http://127.0.0.1:1"}}),
         403},
        {"too large", "PATCH", "/api/v1/amplifiers/1/values", QByteArray(3 * 1024 * 1024, ' '),
         WithCode(), 413},
        {"no such amplifier", "GET", "/api/v1/amplifiers/7/state", {}, WithCode(), 404},
        {"not an object", "PATCH", "/api/v1/amplifiers/1/values", "[1]", WithCode(), 400},
        {"wrong method", "POST", "/api/v1/amplifiers/1/state", {}, WithCode(), 405},
        {"no such channel", "GET", "/api/v1/amplifiers/1/response?channel=3", {}, WithCode(), 400},
        {"own page", "GET", "/api/v1/amplifiers", {}, WithCode({{"Origin", own}}), 200},
        {"the page needs no code", "GET", "/", {}, {}, 200},
        {"nor its script", "GET", "/app.js", {}, {}, 200},
        {"the description", "GET", "/openapi.json", {}, {}, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HttpReply reply = Request(port(), c.method, c.path, c.body, c.headers);
        EXPECT_EQ(reply.status, c.status) << reply.body.toStdString();
        // Every 401 must also name the scheme the client should use, so that header is checked
        // along with the status.
        if (c.status == 401) {
            EXPECT_TRUE(reply.headers.toLower().contains("www-authenticate: bearer"));
        }
    }
}

// The fixture's service is replaced by one that allows two event clients and a burst of five
// requests.
TEST_F(ServiceTest, TooManyClientsAndTooManyRequestsAreRefused)
{
    ServiceOptions options;
    options.maxClients = 2;
    options.requestBurst = 5;
    // At 0.001 per second a request is regained only after 1000 s, so within this test only the
    // burst counts.
    options.requestsPerSecond = 0.001;
    Serve(options);
    std::vector<QJsonObject> first, second;
    auto a = Client(first);
    auto b = Client(second);
    // This hand-written upgrade request is the third event client; with both places taken, it gets
    // a 503 over plain HTTP.
    const HttpReply third = Request(port(), "GET", "/api/v1/amplifiers/1/events", {},
                                    {{"Upgrade", "websocket"},
                                     {"Connection", "Upgrade"},
                                     {"Sec-WebSocket-Version", "13"},
                                     {"Sec-WebSocket-Key", "dGhlIHNhbXBsZSBub25jZQ=="}});
    EXPECT_EQ(third.status, 503);
    // Three requests so far, two more in the burst, then none.
    EXPECT_EQ(Request(port(), "GET", "/api/v1/amplifiers", {}, WithCode()).status, 200);
    EXPECT_EQ(Request(port(), "GET", "/api/v1/amplifiers", {}, WithCode()).status, 200);
    // This is the sixth request in all, one past the burst of five, so it gets 429.
    EXPECT_EQ(Request(port(), "GET", "/api/v1/amplifiers", {}, WithCode()).status, 429);
}

TEST_F(ServiceTest, StateIsTheStatusDocumentAndTheListNamesTheAmplifier)
{
    const HttpReply list = Request(port(), "GET", "/api/v1/amplifiers", {}, WithCode());
    ASSERT_EQ(list.status, 200);
    // The fixture serves one amplifier, so the first entry is it, and its path is the emulator's
    // socket.
    const QJsonObject amplifier = list.json()["amplifiers"].toArray()[0].toObject();
    EXPECT_EQ(amplifier["id"].toString(), "1");
    EXPECT_EQ(amplifier["path"].toString().toStdString(), amp.socketPath());
    EXPECT_EQ(amplifier["firmware"].toString(), "VELTRAV01.hex");
    EXPECT_EQ(amplifier["link"].toString(), "connected");

    const HttpReply state = Request(port(), "GET", "/api/v1/amplifiers/1/state", {}, WithCode());
    ASSERT_EQ(state.status, 200);
    // The reply is compared byte for byte with the status document built from the session's image,
    // so the endpoint may add or reorder nothing.
    EXPECT_EQ(state.body.toStdString(), StatusJson(StatusOf(session.image())));

    const HttpReply curve =
        Request(port(), "GET", "/api/v1/amplifiers/1/response?channel=2", {}, WithCode());
    ASSERT_EQ(curve.status, 200);
    const QJsonArray points = curve.json()["points"].toArray();
    // The 300 points are spaced 0.01 decade apart. The first lies one step above 20 Hz, at
    // 20×10^0.01 ≈ 20.47 Hz, and the last, 300 steps on, at 20×10^3 = 20000 Hz.
    ASSERT_EQ(points.size(), 300);
    EXPECT_NEAR(points[0].toArray()[0].toDouble(), 20 * std::pow(10, 0.01), 0.01);
    EXPECT_NEAR(points[299].toArray()[0].toDouble(), 20000, 0.01);
}

TEST_F(ServiceTest, APatchSendsWhatTheWindowSendsAndARefusedBatchSendsNothing)
{
    // Clearing here means the counts below cover only what this test sends.
    ASSERT_TRUE(amp.clearAfter(session.context().channel()));
    const HttpReply refused = Request(port(), "PATCH", "/api/v1/amplifiers/1/values",
                                      R"({"master": 30, "ch1.eq.2.gain": 11})", WithCode());
    // One refused key refuses the whole batch: master 30 is valid but is not sent either, and the
    // reason is given per key.
    EXPECT_EQ(refused.status, 422);
    EXPECT_EQ(refused.json()["refused"].toObject()["ch1.eq.2.gain"].toString(),
              "ch1.eq.2.gain: 11 is outside the range -10 to 10 dB");
    // The wait lasts until the emulator holds everything the session sent, so a zero count means
    // nothing was sent, not nothing yet.
    ASSERT_TRUE(amp.hasAllSentBy(session.context().channel()));
    EXPECT_EQ(amp.count({0x01}), 0u);

    const HttpReply taken = Request(port(), "PATCH", "/api/v1/amplifiers/1/values",
                                    R"({"master": 30.4, "ch2.limiter.on": false})", WithCode());
    // 30.4 dB is taken as the nearest step, 30, and the value's said text reports the rounding.
    ASSERT_EQ(taken.status, 200) << taken.body.toStdString();
    const QJsonObject values = taken.json()["values"].toObject();
    EXPECT_EQ(values["master"].toObject()["value"].toInt(), 30);
    EXPECT_EQ(values["master"].toObject()["said"].toString(),
              "master set to 30 dB (nearest step to 30.4)");
    EXPECT_EQ(values["ch2.limiter.on"].toObject()["value"].toBool(), false);
    ASSERT_TRUE(amp.hasAllSentBy(session.context().channel()));
    EXPECT_EQ(amp.count({0x01, 0x28, 0xFF, 30}), 1u) << "the master volume command";
    EXPECT_EQ(amp.count({0x01, 0x2D, 0x01}), 1u) << "CH2's limiter record";
}

// An amplifier that stopped answering: nothing sent to it is told as done.
TEST_F(ServiceTest, EditsAndStoresTheAmplifierDoesNotAcknowledgeAreFailures)
{
    // With silentFromCommand at 1 the emulator stops answering, so the edits, the store and the
    // client's set below all go unconfirmed.
    emulator::EmulatorFaults hung;
    hung.silentFromCommand = 1;
    amp.emu->setFaults(hung);
    const HttpReply patched = Request(port(), "PATCH", "/api/v1/amplifiers/1/values",
                                      R"({"ch1.delay": 4, "master": 20})", WithCode());
    EXPECT_EQ(patched.status, 502) << patched.body.toStdString();
    // The error names both unconfirmed keys of the request.
    EXPECT_EQ(patched.json()["error"].toString(),
              "the amplifier did not confirm ch1.delay, master");

    const HttpReply stored = Request(port(), "POST", "/api/v1/amplifiers/1/presets/3/store",
                                     R"({"name": "Late"})", WithCode());
    // A preset store also waits on the amplifier, so it fails the same way with 502.
    EXPECT_EQ(stored.status, 502) << stored.body.toStdString();

    std::vector<QJsonObject> heard;
    auto client = Client(heard);
    // Over the event stream the same failure comes back as a message of type failed, carrying the
    // id the client gave.
    client->sendTextMessage(R"({"set": {"ch2.delay": 5}, "id": 3})");
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.back()["id"].toInt() == 3; }, 10000));
    EXPECT_EQ(heard.back()["type"].toString(), "failed");
}

TEST_F(ServiceTest, TheDatabaseIsDownloadedUploadedVerifiedAndTheSettingsRetrieved)
{
    // A transfer still ending from the start-up would answer 409.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session.context().locks().busy(); }, 10000));
    // A name stored here, which the amplifier's own name table never learns.
    ASSERT_EQ(Request(port(), "POST", "/api/v1/amplifiers/1/presets/6/store",
                      R"({"name": "Terrace"})", WithCode())
                  .status,
              200);
    const HttpReply downloaded =
        Request(port(), "GET", "/api/v1/amplifiers/1/effect", {}, WithCode());
    ASSERT_EQ(downloaded.status, 200) << downloaded.body.toStdString();
    // The name stored through the service appears in the downloaded file, though the amplifier's
    // name table never receives it.
    EXPECT_TRUE(downloaded.body.contains("Terrace")) << "the file keeps the names stored here";
    EXPECT_EQ(Request(port(), "GET", "/api/v1/amplifiers/1/presets", {}, WithCode())
                  .json()["preset"]
                  .toObject()["names"]
                  .toArray()[5]
                  .toString(),
              "Terrace");
    EXPECT_TRUE(downloaded.headers.contains("application/octet-stream"));
    // The database is the flash's first part.
    const auto flashStart = [&](qsizetype size) {
        const std::vector<uint8_t> flash = amp.emu->flash();
        return QByteArray(reinterpret_cast<const char*>(flash.data()),
                          std::min(size, qsizetype(flash.size())));
    };
    ASSERT_GT(downloaded.body.size(), 4096);
    // The database is the flash's, but for the names kept.
    QByteArray flashNamed = flashStart(downloaded.body.size());
    // Apart from the 160 bytes at the address of preset 1's name, which carry the kept names, the
    // download must equal the start of flash.
    const qsizetype names = layout::PresetNameAddress(1);
    flashNamed.replace(names, 160, downloaded.body.mid(names, 160));
    ASSERT_EQ(downloaded.body, flashNamed);

    // One preset's name changed in the file: the amplifier holds it after the upload.
    QByteArray edited = downloaded.body;
    const qsizetype name = edited.indexOf("DSP Preset 04");
    ASSERT_GE(name, 0);
    // The new name is padded to the 13 bytes of the old one, so the file keeps its size and every
    // later offset.
    edited.replace(name, 13, "Jazz club    ");
    const HttpReply uploaded =
        Request(port(), "PUT", "/api/v1/amplifiers/1/effect", edited, WithCode());
    ASSERT_EQ(uploaded.status, 200) << uploaded.body.toStdString();
    // The upload is read back and compared, and verified in the reply reports whether the two
    // matched.
    EXPECT_TRUE(uploaded.json()["verified"].toBool());
    // An upload sends and compares the database's bytes, and the one after them.
    EXPECT_EQ(flashStart(layout::kUploadSize), edited.left(layout::kUploadSize));

    const HttpReply refused =
        Request(port(), "PUT", "/api/v1/amplifiers/1/effect", "not a database", WithCode());
    // Bytes that are not a database get 422, with an explanation written for the user.
    EXPECT_EQ(refused.status, 422);
    EXPECT_TRUE(refused.json()["error"].toString().startsWith(
        "The file you selected cannot be an effect database."))
        << refused.body.toStdString();

    // What the amplifier runs, read again: a value changed behind the session's back returns.
    ASSERT_EQ(
        Request(port(), "PATCH", "/api/v1/amplifiers/1/values", R"({"ch1.volume": 12})", WithCode())
            .status,
        200);
    // The session's copy of CH1's volume is zeroed behind its back, so only reading the amplifier
    // again can bring 12 back.
    session.image().parameters().groups[0].volume = 0;
    const HttpReply retrieved =
        Request(port(), "POST", "/api/v1/amplifiers/1/retrieve", {}, WithCode());
    ASSERT_EQ(retrieved.status, 200) << retrieved.body.toStdString();
    EXPECT_EQ(retrieved.json()["ch1"].toObject()["volume"].toInt(), 12)
        << retrieved.body.toStdString();
    // The retrieve also refreshes the session's own values, not only the reply.
    EXPECT_EQ(session.values().Get("ch1.volume")->text, "12");
}

TEST_F(ServiceTest, AFilterFileIsPreviewedThenAppliedCopiedOrFittedAndExported)
{
    const QByteArray file = "Filter 1: ON PK Fc 100 Hz Gain -3.0 dB Q 1.41\n"
                            "Filter 2: ON LS Fc 80 Hz Gain 3.0 dB\n";
    ASSERT_TRUE(amp.clearAfter(session.context().channel()));
    // fit=1 adds a fitted proposal beside the copy, and dry-run=1 only previews, so nothing may
    // reach the amplifier.
    const HttpReply dry =
        Request(port(), "POST", "/api/v1/amplifiers/1/eq/import?channel=2&fit=1&dry-run=1", file,
                WithCode());
    ASSERT_EQ(dry.status, 200) << dry.body.toStdString();
    const QJsonObject preview = dry.json()["imports"].toArray()[0].toObject();
    EXPECT_EQ(preview["channels"].toArray(), QJsonArray{2});
    const QJsonObject first = preview["bands"].toArray()[0].toObject();
    EXPECT_EQ(first["asked"].toString(), "100 Hz  -3 dB  Q 1.41");
    // Copying moves Q 1.41 to the nearest Q step: (1.41 − 0.25)/0.1 = 11.6, so step 12, which is Q
    // 1.45.
    EXPECT_EQ(first["copied"].toString(), "100 Hz  -3.0 dB  Q 1.45");
    EXPECT_TRUE(first["fitted"].isString());
    // The shelf is in the asked curve though no band takes it: the fit comes closer.
    EXPECT_GT(preview["copied"].toObject()["largestDb"].toDouble(), 2.0);
    EXPECT_LT(preview["fitted"].toObject()["largestDb"].toDouble(),
              preview["copied"].toObject()["largestDb"].toDouble());
    EXPECT_FALSE(dry.json()["applied"].toBool());
    ASSERT_TRUE(amp.hasAllSentBy(session.context().channel()));
    EXPECT_EQ(amp.count({0x01}), 0u) << "a dry run sends nothing";

    const HttpReply applied =
        Request(port(), "POST", "/api/v1/amplifiers/1/eq/import?channel=2", file, WithCode());
    ASSERT_EQ(applied.status, 200) << applied.body.toStdString();
    ASSERT_TRUE(amp.hasAllSentBy(session.context().channel()));
    // Applying sends CH2's band block once, and the band-block prefix for the other channel must
    // not appear, since the query names channel 2 only.
    EXPECT_EQ(amp.count({0x01, 0x1A, 0x01, 0xF1, 60, 12}), 1u) << "CH2's bands, copied";
    EXPECT_EQ(amp.count({0x01, 0x1A, 0x00}), 0u);

    const HttpReply exported =
        Request(port(), "GET", "/api/v1/amplifiers/1/eq/export?channel=2", {}, WithCode());
    ASSERT_EQ(exported.status, 200);
    // The export writes the band as stored, with Q 1.450 rather than the 1.41 asked.
    EXPECT_TRUE(exported.body.contains("Filter  1: ON  PK       Fc 100 Hz  Gain -3.0 dB  Q 1.450"))
        << exported.body.toStdString();

    // Channel 3 is a malformed request (400), while a file with no filters is well formed but
    // unusable (422).
    EXPECT_EQ(Request(port(), "POST", "/api/v1/amplifiers/1/eq/import?channel=3", file, WithCode())
                  .status,
              400);
    EXPECT_EQ(Request(port(), "POST", "/api/v1/amplifiers/1/eq/import?channel=1", "no filters here",
                      WithCode())
                  .status,
              422);
}

TEST_F(ServiceTest, TwoHeldSettingsOfTheEqualiserAreSwitchedInTurn)
{
    const auto post = [&](const QByteArray& path) {
        return Request(port(), "POST", "/api/v1/amplifiers/1/eq/ab/" + path, {}, WithCode());
    };
    // Switching needs held settings, so with nothing held yet it answers 409.
    EXPECT_EQ(post("switch?channel=1").status, 409) << "nothing held yet";
    ASSERT_EQ(post("hold?channel=1&slot=a").status, 200);
    ASSERT_EQ(Request(port(), "PATCH", "/api/v1/amplifiers/1/values", R"({"ch1.eq.2.gain": 4})",
                      WithCode())
                  .status,
              200);
    const HttpReply held = post("hold?channel=1&slot=b");
    ASSERT_EQ(held.status, 200);
    // After the second hold the pair is ready, and the slot last held is the one in use.
    EXPECT_TRUE(held.json()["ready"].toBool());
    EXPECT_EQ(held.json()["heard"].toString(), "b");

    ASSERT_TRUE(amp.clearAfter(session.context().channel()));
    // Each switch goes to the other slot and loads its settings: a holds gain 0.0 and b holds the
    // 4.0 set between the two holds.
    const HttpReply toA = post("switch?channel=1");
    ASSERT_EQ(toA.status, 200) << toA.body.toStdString();
    EXPECT_EQ(toA.json()["heard"].toString(), "a");
    EXPECT_EQ(session.values().Get("ch1.eq.2.gain")->text, "0.0");
    ASSERT_EQ(post("switch?channel=1").json()["heard"].toString(), "b");
    EXPECT_EQ(session.values().Get("ch1.eq.2.gain")->text, "4.0");
    ASSERT_TRUE(amp.hasAllSentBy(session.context().channel()));
    // Each switch sends CH1's band block once and sends nothing for CH2.
    EXPECT_EQ(amp.count({0x01, 0x1A, 0x00}), 2u) << "CH1's band block, once a switch";
    EXPECT_EQ(amp.count({0x01, 0x1A, 0x01}), 0u);
}

TEST_F(ServiceTest, EveryClientHearsEveryChangeWithItsOriginAndSequence)
{
    std::vector<QJsonObject> first, second;
    auto a = Client(first);
    auto b = Client(second);
    for (const auto* heard : {&first, &second}) {
        // Before any change, each client has heard the whole state once and nothing else.
        ASSERT_EQ(heard->size(), 1u);
        EXPECT_EQ((*heard)[0]["type"].toString(), "state");
        EXPECT_TRUE((*heard)[0]["state"].toObject().contains("ch1"));
    }
    // From the network, from the window's own editing path, and from a client's own message.
    ASSERT_EQ(
        Request(port(), "PATCH", "/api/v1/amplifiers/1/values", R"({"ch1.delay": 2})", WithCode())
            .status,
        200);
    // The window's editing path acts on the selected channel, so CH2 is selected in the image
    // before the edit.
    StoreSelection(session.image(), ChannelSelection::CH2);
    session.image().parameters().groups[1].volume = 12;
    session.editor().Edit(ChannelField::OutputVolume, 1);
    // A both.eq key is one set reaching both channels, heard as a single change listing ch1 and
    // ch2.
    a->sendTextMessage(R"({"set": {"both.eq.3.gain": -1.2}, "id": 7})");
    // The sender also receives a result for its own message, so it waits for five messages and the
    // other client for four.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.size() >= 5 && second.size() >= 4; }, 5000));

    for (const auto* heard : {&first, &second}) {
        std::vector<QJsonObject> changes;
        for (const QJsonObject& m : *heard)
            if (m["type"].toString() == "changed")
                changes.push_back(m);
        ASSERT_EQ(changes.size(), 3u);
        EXPECT_EQ(changes[0]["origin"].toString(), "network");
        EXPECT_EQ(changes[0]["values"].toObject()["ch1.delay"].toInt(), 2);
        EXPECT_EQ(changes[1]["origin"].toString(), "window");
        EXPECT_EQ(changes[1]["values"].toObject()["ch2.volume"].toInt(), 12);
        EXPECT_EQ(changes[2]["origin"].toString(), "network");
        EXPECT_DOUBLE_EQ(changes[2]["values"].toObject()["ch1.eq.3.gain"].toDouble(), -1.2);
        EXPECT_DOUBLE_EQ(changes[2]["values"].toObject()["ch2.eq.3.gain"].toDouble(), -1.2);
        // Sequence numbers rise by one per change across all origins, so no change was lost or
        // reordered.
        for (std::size_t i = 1; i < changes.size(); ++i)
            EXPECT_EQ(changes[i]["sequence"].toInteger(),
                      changes[i - 1]["sequence"].toInteger() + 1);
    }
    const auto result = std::find_if(first.begin(), first.end(),
                                     [](const QJsonObject& m) { return m["type"] == "result"; });
    ASSERT_NE(result, first.end());
    // The result carries the id the client gave, which ties it to that message.
    EXPECT_EQ((*result)["id"].toInt(), 7);
}

TEST_F(ServiceTest, AClientWithoutTheCodeIsClosed)
{
    QWebSocket socket;
    std::vector<QString> heard;
    QObject::connect(&socket, &QWebSocket::textMessageReceived, &socket,
                     [&](const QString& text) { heard.push_back(text); });
    QObject::connect(&socket, &QWebSocket::connected, &socket,
                     [&] { socket.sendTextMessage(R"({"code": "guessing12345"})"); });
    QSignalSpy closed(&socket, &QWebSocket::disconnected);
    socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/v1/amplifiers/1/events").arg(port())));
    // A wrong code ends the stream with close code 4401 before any message, the state included.
    ASSERT_TRUE(closed.wait(5000));
    EXPECT_EQ(int(socket.closeCode()), 4401);
    EXPECT_TRUE(heard.empty());
}

TEST_F(ServiceTest, PresetsAreStoredUnderTheirNameAndRecalled)
{
    const HttpReply stored = Request(port(), "POST", "/api/v1/amplifiers/1/presets/4/store",
                                     R"({"name": "Jazz club"})", WithCode());
    ASSERT_EQ(stored.status, 200) << stored.body.toStdString();
    // The name comes from the request body, so no dialog is shown.
    EXPECT_TRUE(dialogs.shown.empty()) << "nobody is asked for the name";
    ASSERT_TRUE(amp.hasAllSentBy(session.context().channel()));
    EXPECT_EQ(amp.count({0x01, 0x2A, 0x04}), 1u);

    const HttpReply recalled =
        Request(port(), "POST", "/api/v1/amplifiers/1/presets/4/recall", {}, WithCode());
    ASSERT_EQ(recalled.status, 200) << recalled.body.toStdString();
    EXPECT_EQ(recalled.json()["preset"].toObject()["current"].toInt(), 4);
    // The recall brought the amplifier's working block, whose name table never
    // learns names; the list keeps the one stored, as the window's does.
    EXPECT_EQ(recalled.json()["preset"].toObject()["names"].toArray()[3].toString(), "Jazz club");
    EXPECT_EQ(amp.count({0x01, 0x29, 0x04}), 1u);
    // There is no preset 11, so the recall is not found.
    EXPECT_EQ(
        Request(port(), "POST", "/api/v1/amplifiers/1/presets/11/recall", {}, WithCode()).status,
        404);
}

TEST_F(ServiceTest, AStoreThatCannotBeWrittenIsAFailureAndSendsNothing)
{
    // The program's copy of the image has nowhere to go.
    ASSERT_TRUE(QDir(folder.path()).removeRecursively());
    const HttpReply stored = Request(port(), "POST", "/api/v1/amplifiers/1/presets/5/store",
                                     R"({"name": "Lobby"})", WithCode());
    // When the image cannot be written locally the store fails with 500, and no store command
    // reaches the amplifier.
    EXPECT_EQ(stored.status, 500);
    EXPECT_TRUE(stored.json()["error"].toString().startsWith(
        "preset 5 was not stored: The preset could not be stored."))
        << stored.body.toStdString();
    ASSERT_TRUE(amp.hasAllSentBy(session.context().channel()));
    EXPECT_EQ(amp.count({0x01, 0x2A, 0x05}), 0u);
}

} // namespace
} // namespace veltra::test
