// The race server's health endpoint: the address made from the race server setting, and what an
// answer body means for the online count.
#include <gtest/gtest.h>

#include "app/play/RaceHealth.h"

using namespace quendal;

// raceHealthURL() first completes a setting that lacks the race path, then changes the scheme and
// replaces "/ws" with "/health". It gives no value for an address that cannot be parsed. The
// second test covers the other half, where readHealthAnswer() keeps an unreadable body apart from
// a readable one without a count.
TEST(RaceHealth, TheHealthAddressComesFromTheRaceServerSetting)
{
    // In these cases ws becomes http, while wss, http and a bare host end as https. Port and query
    // stay: "?region=eu" is still there after the path has changed.
    const std::pair<const char *, const char *> cases[] = {
        {"ws://127.0.0.1:8080/rennen/ws", "http://127.0.0.1:8080/rennen/health"},
        // Completed to ws://127.0.0.1:8080/ws/rennen/ws first: every "/ws" is replaced.
        {"ws://127.0.0.1:8080/ws", "http://127.0.0.1:8080/health/rennen/health"},
        {"", "https://race.quendal.app/rennen/health"},
        {"wss://race.example.org/rennen/ws?region=eu", "https://race.example.org/rennen/health?region=eu"},
        // Completed to wss://race.example.org/rennen/ws first.
        {"race.example.org", "https://race.example.org/rennen/health"},
        {"ws://race.example.org:9000/rennen/ws", "http://race.example.org:9000/rennen/health"},
        {"http://race.example.org/rennen/ws", "https://race.example.org/rennen/health"},
        {"ws://race.example.org/ws/rennen/ws", "http://race.example.org/health/rennen/health"},
    };
    for (const auto &[setting, health] : cases) {
        const std::optional<QUrl> url = raceHealthURL(QString::fromUtf8(setting));
        // Stops before the dereference below, which needs a value.
        ASSERT_TRUE(url) << setting;
        EXPECT_EQ(url->toString().toStdString(), health) << setting;
    }
    // A blank in the host and an unclosed IPv6 bracket both give no address instead of a repaired
    // one.
    EXPECT_FALSE(raceHealthURL(QStringLiteral("ws://race example.org/ws")));
    EXPECT_FALSE(raceHealthURL(QStringLiteral("ws://[::1/ws")));
}

TEST(RaceHealth, OnlyAnIntegerMemberOfAnObjectCountsAndOnlyAnObjectIsRead)
{
    struct Case {
        const char *body;
        bool readable;
        std::optional<std::int64_t> online;
    };
    // Three outcomes are kept apart: a count, an object without a usable count, and no object at
    // all. Zero is a real count and must not turn into nullopt, and "3", 2.5 and true are not
    // converted to integers.
    const Case cases[] = {
        {R"({"online": 3})", true, 3},
        {R"({"online": 0, "rooms": 2})", true, 0},
        {R"({})", true, std::nullopt},
        {R"({"online": "3"})", true, std::nullopt},
        {R"({"online": 2.5})", true, std::nullopt},
        {R"({"online": null})", true, std::nullopt},
        {R"({"online": true})", true, std::nullopt},
        {R"([{"online": 3}])", false, std::nullopt},
        {R"(3)", false, std::nullopt},
        {"<html>502 Bad Gateway</html>", false, std::nullopt},
        {"", false, std::nullopt},
    };
    for (const Case &c : cases) {
        const HealthAnswer answer = readHealthAnswer(QByteArray(c.body));
        EXPECT_EQ(answer.readable, c.readable) << c.body;
        EXPECT_EQ(answer.online, c.online) << c.body;
    }
}
