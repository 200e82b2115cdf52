#pragma once
// The service against the emulated amplifier over real sockets on loopback: requests written out
// by hand (so that every header is as a test says) and clients of the event stream.
#include "service/AmplifierService.h"
#include "support/EmulatedSession.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>
#include <gtest/gtest.h>

namespace veltra::test {

using service::AmplifierService;
using service::ServiceOptions;

inline const QByteArray kCode = "testcode2345678";

struct HttpReply
{
    int status = 0;
    QByteArray headers;
    QByteArray body;
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

// One request over a socket of its own, written out by hand so that every header is as the test
// says (a browser's Origin, a foreign Host).
inline HttpReply Request(quint16 port, const QByteArray& method, const QByteArray& path,
                         const QByteArray& body = {},
                         QList<QPair<QByteArray, QByteArray>> headers = {})
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(socket.waitForConnected(5000));
    bool hostGiven = false;
    QByteArray text = method + " " + path + " HTTP/1.1\r\n";
    for (const auto& [name, value] : headers) {
        hostGiven |= name.toLower() == "host";
        text += name + ": " + value + "\r\n";
    }
    if (!hostGiven)
        text += "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n";
    text += "Connection: close\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" +
            body;
    socket.write(text);
    QByteArray all;
    // The service answers while this thread waits: the event loop must run.
    const bool whole = QTest::qWaitFor(
        [&] {
            all += socket.readAll();
            const qsizetype end = all.indexOf("\r\n\r\n");
            if (end < 0)
                return socket.state() == QAbstractSocket::UnconnectedState;
            const QByteArray head = all.left(end).toLower();
            const qsizetype length = head.indexOf("content-length:");
            if (length < 0)
                return socket.state() == QAbstractSocket::UnconnectedState;
            const qsizetype lineEnd = head.indexOf("\r\n", length);
            const qsizetype bodyLength =
                head.mid(length + 15, lineEnd < 0 ? -1 : lineEnd - length - 15)
                    .trimmed()
                    .toLongLong();
            return all.size() >= end + 4 + bodyLength;
        },
        20000);
    EXPECT_TRUE(whole) << "no whole answer to " << method.toStdString() << " "
                       << path.toStdString();
    HttpReply reply;
    const qsizetype end = all.indexOf("\r\n\r\n");
    reply.headers = all.left(end);
    reply.body = end < 0 ? QByteArray() : all.mid(end + 4);
    reply.status = all.mid(9, 3).toInt();
    return reply;
}

inline QList<QPair<QByteArray, QByteArray>>
WithCode(QList<QPair<QByteArray, QByteArray>> headers = {})
{
    headers.append({"Authorization", "Bearer " + kCode});
    return headers;
}

struct ServiceTest : ::testing::Test, EmulatedSession
{
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConnectAndRetrieve());
        Serve({});
    }
    void Serve(ServiceOptions options)
    {
        options.accessCode = kCode;
        service.reset();
        service = std::make_unique<AmplifierService>(
            options,
            std::vector<service::ServedAmplifier>{
                {"1", QString::fromStdString(amp.socketPath()), "VELTRAV01.hex", &session}});
        QString error;
        ASSERT_TRUE(service->Start(&error)) << error.toStdString();
    }
    quint16 port() const { return service->port(); }

    // A client of the event stream that has given its code and got the state.
    std::unique_ptr<QWebSocket> Client(std::vector<QJsonObject>& heard)
    {
        auto socket = std::make_unique<QWebSocket>();
        QWebSocket* s = socket.get();
        QObject::connect(s, &QWebSocket::textMessageReceived, s, [&heard](const QString& text) {
            heard.push_back(QJsonDocument::fromJson(text.toUtf8()).object());
        });
        QObject::connect(s, &QWebSocket::connected, s,
                         [s] { s->sendTextMessage("{\"code\": \"" + QString(kCode) + "\"}"); });
        s->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/v1/amplifiers/1/events").arg(port())));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !heard.empty(); }, 5000));
        return socket;
    }

    std::unique_ptr<AmplifierService> service;
};

} // namespace veltra::test
