/*
 * Checks how the text of the race server setting becomes a full WebSocket address, and which texts
 * give no address.
 */
#include <gtest/gtest.h>

#include "app/foundation/settings/RaceServerURL.h"

using namespace quendal;

TEST(RaceServerURL, CompletesTheSettingIntoAnAddress)
{
    // Blanks around the text are dropped, and nothing left means the built-in endpoint. A missing
    // scheme becomes wss, while a given ws stays. A final slash does not double:
    // "race.example.org/" ends in "/rennen/ws".
    const std::vector<std::pair<QString, QString>> cases = {
        {"", kBuiltInRaceEndpoint},
        {" \n\t ", kBuiltInRaceEndpoint},
        {"  race.example.org \n", "wss://race.example.org/rennen/ws"},
        {"race.example.org/", "wss://race.example.org/rennen/ws"},
        {"ws://192.168.1.20:8080", "ws://192.168.1.20:8080/rennen/ws"},
        {"ws://localhost:8080/", "ws://localhost:8080/rennen/ws"},
        // Already holds "/rennen": nothing is added, not even "/ws".
        {"wss://race.example.org/rennen", "wss://race.example.org/rennen"},
        {"race.example.org/rennen/test", "wss://race.example.org/rennen/test"},
        // Another path gets the race path behind it.
        {"wss://example.org/games", "wss://example.org/games/rennen/ws"},
    };
    for (const auto &[text, address] : cases) {
        const auto url = raceServerURL(text);
        ASSERT_TRUE(url.has_value()) << text.toStdString();
        EXPECT_EQ(url->toString(), address) << text.toStdString();
    }
    // For the built-in endpoint only scheme and path are fixed, so its host can change without
    // touching these lines.
    EXPECT_EQ(raceServerURL("")->scheme(), "wss");
    EXPECT_EQ(raceServerURL("")->path(), "/rennen/ws");
}

TEST(RaceServerURL, NothingForTextThatIsNoAddress)
{
    // Unlike blank text, a malformed address does not fall back to the built-in endpoint.
    for (const char *text : {"bad host name", "ws://exa mple.org", "wss://[::1", "://example.org"})
        EXPECT_FALSE(raceServerURL(text).has_value()) << text;
}
