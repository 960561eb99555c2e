/*
 * Checks how the learner's race token, country, points and station count are read from the
 * settings and written back. Each test has its own temporary settings, and nearly every call
 * builds a new RaceIdentity, so a value that survives between calls must have come from the store.
 * Bad stored values are tried as well: they lead to a default, a limit or an empty result, never
 * to an error.
 */
#include <gtest/gtest.h>

#include <QVariantMap>

#include "app/foundation/settings/AppSettings.h"
#include "app/race/client/RaceIdentity.h"
#include "core/text/Uuid.h"
#include "FakeDeviceRegion.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using quendal::testing::FakeDeviceRegion;
using quendal::testing::TempAppEnvironment;

TEST(RaceIdentity, TheTokenIsMadeOnceAndKept)
{
    TempAppEnvironment env;
    const QString token = RaceIdentity(env.settings()).storedToken();
    EXPECT_TRUE(Uuid::parse(token.toStdString())) << token.toStdString();
    EXPECT_EQ(env.settings().string("raceToken"), token);
    EXPECT_EQ(RaceIdentity(env.settings()).storedToken(), token);

    // Text that is no UUID is still returned unchanged, so an existing token is not checked or
    // replaced on reading.
    env.settings().setValue("raceToken", "kept-as-it-is");
    EXPECT_EQ(RaceIdentity(env.settings()).storedToken(), "kept-as-it-is");
}

TEST(RaceIdentity, CountryFromTheSettingOrTheDevice)
{
    struct Case {
        std::optional<QString> setting;
        QString region;
        QString country;
    };
    // A missing or empty setting falls back to the device's region, and with no region either the
    // country is empty. ZZ gives no country even though the device has one, and ch comes back in
    // the case it was stored in.
    const std::vector<Case> cases{
        {std::nullopt, "AT", "AT"}, {"", "AT", "AT"}, {"", "", ""},
        {"ZZ", "AT", ""},           {"ch", "AT", "ch"},
    };
    for (const Case &c : cases) {
        TempAppEnvironment env;
        if (c.setting)
            env.settings().setValue("raceCountry", *c.setting);
        EXPECT_EQ(RaceIdentity(env.settings()).storedCountry(FakeDeviceRegion(c.region)), c.country)
            << c.setting.value_or("(none)").toStdString() << " / " << c.region.toStdString();
    }
}

TEST(RaceIdentity, PointsAreReadUnderTheStatsKeyOfTheGivenLanguage)
{
    TempAppEnvironment env;
    const LearnLanguage de = LearnLanguage::de, en = LearnLanguage::en;
    EXPECT_EQ(RaceIdentity(env.settings()).storedPoints("A1", de), 0);
    // 9000000000 does not fit into 32 bits, so the points have to stay 64 bits wide on the way in
    // and out.
    RaceIdentity(env.settings()).storeStats({{"A1", 120}, {"EN-A1", 30}, {"B2", 9000000000LL}});
    // The stored learning language decides nothing: the caller's language does.
    env.settings().setValue("learnLanguage", "en");
    // The level is put in upper case before it is used as a key. German levels carry no prefix,
    // while English ones get EN-.
    EXPECT_EQ(RaceIdentity::statsKey("a1", de), "A1");
    EXPECT_EQ(RaceIdentity(env.settings()).storedPoints("a1", de), 120);
    EXPECT_EQ(RaceIdentity(env.settings()).storedPoints("B2", de), 9000000000LL);
    EXPECT_EQ(RaceIdentity(env.settings()).storedPoints("C1", de), 0);
    env.settings().setValue("learnLanguage", "de");
    EXPECT_EQ(RaceIdentity::statsKey("b1", en), "EN-B1");
    EXPECT_EQ(RaceIdentity(env.settings()).storedPoints("A1", en), 30);

    // One value that is not an integer spoils them all.
    env.settings().setValue("raceStats", QVariantMap{{"A1", 120}, {"EN-A1", "thirty"}});
    EXPECT_EQ(RaceIdentity(env.settings()).storedPoints("A1", de), 0);
    EXPECT_TRUE(RaceIdentity(env.settings()).storedStats().empty());
    // A value of the wrong type altogether counts as no stats, so the points are 0 here too.
    env.settings().setValue("raceStats", "not a dictionary");
    EXPECT_EQ(RaceIdentity(env.settings()).storedPoints("A1", de), 0);
}

TEST(RaceIdentity, AnAwardToAnotherLanguageKeepsTheGermanPoints)
{
    TempAppEnvironment env;
    // Differs from the languages of the awards below, so a key built from the setting would show
    // up in the final comparison.
    env.settings().setValue("learnLanguage", "fa");
    // One map goes through all three awards, and the last comparison holds only if each award
    // keeps the entries made before it.
    RaceIdentity::Stats stats;
    RaceIdentity(env.settings()).storeAward(stats, "A1", 100, LearnLanguage::de);
    RaceIdentity(env.settings()).storeAward(stats, "A1", 30, LearnLanguage::en);
    RaceIdentity(env.settings()).storeAward(stats, "FA-A2", 7, LearnLanguage::en); // already names its language
    EXPECT_EQ(RaceIdentity(env.settings()).storedStats(), (RaceIdentity::Stats{{"A1", 100}, {"EN-A1", 30}, {"FA-A2", 7}}));
    EXPECT_EQ(RaceIdentity(env.settings()).storedPoints("A1", LearnLanguage::en), 30);
    EXPECT_EQ(RaceIdentity(env.settings()).storedPoints("A1", LearnLanguage::de), 100);
}

TEST(RaceIdentity, TheStoredStationCountStaysWithinFiveToAHundred)
{
    // Numbers outside the range move to its nearer end: 3 and -8 become 5, 1000 becomes 100.
    // Nothing stored, or text that is no number, gives 10. The long digit string is the largest
    // signed 64-bit integer; it must end at 100 and not wrap to a small or negative count when
    // narrowed to int.
    const std::vector<std::pair<std::optional<QVariant>, int>> cases{
        {std::nullopt, 10},
        {QVariant(12), 12},
        {QVariant(3), 5},
        {QVariant(-8), 5},
        {QVariant(1000), 100},
        {QVariant(QStringLiteral("9223372036854775807")), 100},
        {QVariant(QStringLiteral("many")), 10},
    };
    for (const auto &[stored, count] : cases) {
        TempAppEnvironment env;
        if (stored)
            env.settings().setValue("raceStations", *stored);
        EXPECT_EQ(RaceIdentity(env.settings()).storedStationCount(), count) << stored.value_or(QVariant()).toString().toStdString();
    }
}
