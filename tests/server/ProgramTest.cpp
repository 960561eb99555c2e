// The program itself, started as a process on a free loopback port and stopped by its pid: its
// command line, health and WebSocket on one port, and TLS with a certificate and key.
#include <QJsonDocument>
#include <QProcess>
#include <QTcpSocket>
#include <QSslSocket>
#include <QTest>
#include <gtest/gtest.h>

#include "QuendalPaths.h"
#include "server/TestClient.h"
#include "support/RaceServerProcess.h"

namespace quendal::server::testing {
namespace {

// Runs the server program as a separate process and talks to it over real loopback sockets, so
// these tests wait in real time with upper limits. Each test has a fixture, and with it a process
// and port, of its own; it calls start first and gives up when the port is 0. TestClient speaks
// WebSocket, while bare TCP and TLS sockets are used where a handshake has to be left out or
// watched. The last test starts the program directly, because there it is expected to exit.
class ProgramTest : public ::testing::Test {
protected:
    // Starts the program with the arguments; returns the port it reports, 0 when it did not start.
    quint16 start(const QStringList &arguments) { return server.start(arguments) ? server.port() : 0; }

    quendal::testing::RaceServerProcess server;
};

TEST_F(ProgramTest, ServesHealthAndRacesOnOnePort)
{
    const quint16 port = start({});
    ASSERT_NE(port, 0);
    TestClient c(port);
    ASSERT_TRUE(c.waitOpen());
    c.send({{"t", "create"}, {"token", "program"}, {"level", "A1"}});
    // The answer also proves that the server has taken this client in, so the health count below
    // can rely on it.
    EXPECT_EQ(c.next(QStringLiteral("room")).value("state").toString(), "lobby");

    QTcpSocket http;
    http.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(http.waitForConnected(5000));
    // The blank line ends the request head; without it the server would go on waiting for more
    // headers.
    http.write("GET /rennen/health HTTP/1.1\r\nHost: x\r\n\r\n");
    QByteArray response;
    (void)QTest::qWaitFor([&] {
        // The response may arrive in pieces, so they are collected until the closing brace of its
        // one flat object. Running out of time needs no check of its own, as an incomplete body
        // fails the comparison.
        response += http.readAll();
        return response.contains("}");
    }, 5000);
    // The body starts four bytes after the start of the blank line. The one counted online is the
    // WebSocket client; the connection asking for health is not included.
    EXPECT_EQ(QJsonDocument::fromJson(response.mid(response.indexOf("\r\n\r\n") + 4)).object(),
              (QJsonObject{{"online", 1}}));
}

TEST_F(ProgramTest, SpeaksTlsWithACertificateAndKey)
{
    const QString data = QString::fromUtf8(QUENDAL_TEST_DATA_DIR) + QStringLiteral("/server/");
    const quint16 port = start({QStringLiteral("--cert"), data + QStringLiteral("test-cert.pem"), QStringLiteral("--key"),
                                data + QStringLiteral("test-key.pem")});
    ASSERT_NE(port, 0);
    TestClient c(QUrl(QStringLiteral("wss://127.0.0.1:%1/rennen/ws").arg(port)), true);
    ASSERT_TRUE(c.waitOpen());
    c.send({{"t", "reset"}, {"token", "secure"}});
    // A reset is answered with the points that remain, here an empty object.
    EXPECT_EQ(c.next(QStringLiteral("stats")).value("points").toObject(), QJsonObject{});

    TestClient plain(port);
    EXPECT_FALSE(plain.waitOpen(2000)) << "no plain WebSocket on a TLS port";
}

TEST_F(ProgramTest, AnAddressAtItsCapGetsNoTlsHandshake)
{
    const QString data = QString::fromUtf8(QUENDAL_TEST_DATA_DIR) + QStringLiteral("/server/");
    const quint16 port = start({QStringLiteral("--cert"), data + QStringLiteral("test-cert.pem"), QStringLiteral("--key"),
                                data + QStringLiteral("test-key.pem"), QStringLiteral("--per-address"), QStringLiteral("1")});
    ASSERT_NE(port, 0);
    TestClient first(QUrl(QStringLiteral("wss://127.0.0.1:%1/rennen/ws").arg(port)), true);
    ASSERT_TRUE(first.waitOpen());

    // A handshake costs the server far more than refusing: an address at its cap gets none.
    QSslSocket second;
    // The certificate is not verified, so a failed handshake below cannot be blamed on the test
    // certificate.
    second.setPeerVerifyMode(QSslSocket::VerifyNone);
    second.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    EXPECT_FALSE(second.waitForEncrypted(5000)) << "a TLS handshake for a connection over the cap";
    // Refusing the second connection must not cost the first one its place.
    EXPECT_TRUE(first.isOpen());
}

TEST_F(ProgramTest, OverTlsConnectionsThatNeverSayHelloCountFromTheirArrivalAndAreClosedSoon)
{
    const QString data = QString::fromUtf8(QUENDAL_TEST_DATA_DIR) + QStringLiteral("/server/");
    const quint16 port = start({QStringLiteral("--cert"), data + QStringLiteral("test-cert.pem"), QStringLiteral("--key"),
                                data + QStringLiteral("test-key.pem"), QStringLiteral("--per-address"), QStringLiteral("2")});
    ASSERT_NE(port, 0);
    // Two TCP connections that never start a handshake hold the address's share.
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int i = 0; i < 2; ++i) {
        silent.push_back(std::make_unique<QTcpSocket>());
        silent.back()->connectToHost(QStringLiteral("127.0.0.1"), port);
        ASSERT_TRUE(silent.back()->waitForConnected(2000));
    }
    // waitForConnected returns once the operating system has completed the TCP connection, which
    // can be before the program has accepted and counted it.
    QTest::qWait(200); // the server has them
    QTcpSocket third;
    third.connectToHost(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(third.waitForConnected(2000));
    // Even a connection over the cap is first established by the system and then closed by the
    // server. It may be closed already, and waitForDisconnected returns false on an unconnected
    // socket, so the state is checked first.
    EXPECT_TRUE(third.state() == QAbstractSocket::UnconnectedState || third.waitForDisconnected(2000))
        << "a third connection of the address is closed as it arrives, not after the handshake's time";
    // The silent ones are given up on after the handshake's time.
    for (auto &socket : silent)
        EXPECT_TRUE(QTest::qWaitFor([&] { return socket->state() == QAbstractSocket::UnconnectedState; }, 10'000));
    // Then the address connects again.
    TestClient later(QUrl(QStringLiteral("wss://127.0.0.1:%1/rennen/ws").arg(port)), true);
    // Getting in shows that the closed connections gave back their share of the cap of two.
    EXPECT_TRUE(later.waitOpen());
}

TEST_F(ProgramTest, RefusesAnUnusableCommandLine)
{
    // The cases are an address that is none, a certificate without its key, a word where a number
    // belongs, and a Redis address without a port. The last one is well formed, but no Redis is
    // expected on port 1, so startup also fails when the store cannot be reached.
    for (const QStringList &arguments : {QStringList{QStringLiteral("--listen"), QStringLiteral("nowhere")},
                                         QStringList{QStringLiteral("--cert"), QStringLiteral("only-a-cert.pem")},
                                         QStringList{QStringLiteral("--idle"), QStringLiteral("soon")},
                                         QStringList{QStringLiteral("--redis"), QStringLiteral("nowhere")},
                                         QStringList{QStringLiteral("--redis"), QStringLiteral("127.0.0.1:1")}}) {
        // Started without the fixture, whose start only yields a port; here the exit code and the
        // error text are needed.
        QProcess bad;
        bad.start(QString::fromUtf8(QUENDAL_RACE_SERVER), arguments);
        // The program has to end by itself: one that accepted the arguments would keep serving and
        // fail this wait.
        ASSERT_TRUE(bad.waitForFinished(10'000));
        EXPECT_EQ(bad.exitCode(), 1) << arguments.join(' ').toStdString();
        // The exit code and the prefix together tell a deliberate refusal from a crash.
        EXPECT_TRUE(bad.readAllStandardError().startsWith("quendal-race-server: "));
    }
}

} // namespace
} // namespace quendal::server::testing
