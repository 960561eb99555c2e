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
    const QString token = RaceIdentity::storedToken();
    EXPECT_TRUE(Uuid::parse(token.toStdString())) << token.toStdString();
    EXPECT_EQ(GlobalSettings::string("raceToken"), token);
    EXPECT_EQ(RaceIdentity::storedToken(), token);

    GlobalSettings::setValue("raceToken", "kept-as-it-is");
    EXPECT_EQ(RaceIdentity::storedToken(), "kept-as-it-is");
}

TEST(RaceIdentity, CountryFromTheSettingOrTheDevice)
{
    struct Case {
        std::optional<QString> setting;
        QString region;
        QString country;
    };
    const std::vector<Case> cases{
        {std::nullopt, "AT", "AT"}, {"", "AT", "AT"}, {"", "", ""},
        {"ZZ", "AT", ""},           {"ch", "AT", "ch"},
    };
    for (const Case &c : cases) {
        TempAppEnvironment env;
        if (c.setting)
            GlobalSettings::setValue("raceCountry", *c.setting);
        EXPECT_EQ(RaceIdentity::storedCountry(FakeDeviceRegion(c.region)), c.country)
            << c.setting.value_or("(none)").toStdString() << " / " << c.region.toStdString();
    }
}

TEST(RaceIdentity, PointsAreReadUnderTheStatsKeyOfTheGivenLanguage)
{
    TempAppEnvironment env;
    const LearnLanguage de = LearnLanguage::de, en = LearnLanguage::en;
    EXPECT_EQ(RaceIdentity::storedPoints("A1", de), 0);
    RaceIdentity::storeStats({{"A1", 120}, {"EN-A1", 30}, {"B2", 9000000000LL}});
    // The stored learning language decides nothing: the caller's language does.
    GlobalSettings::setValue("learnLanguage", "en");
    EXPECT_EQ(RaceIdentity::statsKey("a1", de), "A1");
    EXPECT_EQ(RaceIdentity::storedPoints("a1", de), 120);
    EXPECT_EQ(RaceIdentity::storedPoints("B2", de), 9000000000LL);
    EXPECT_EQ(RaceIdentity::storedPoints("C1", de), 0);
    GlobalSettings::setValue("learnLanguage", "de");
    EXPECT_EQ(RaceIdentity::statsKey("b1", en), "EN-B1");
    EXPECT_EQ(RaceIdentity::storedPoints("A1", en), 30);

    // One value that is not an integer spoils them all.
    GlobalSettings::setValue("raceStats", QVariantMap{{"A1", 120}, {"EN-A1", "thirty"}});
    EXPECT_EQ(RaceIdentity::storedPoints("A1", de), 0);
    EXPECT_TRUE(RaceIdentity::storedStats().empty());
    GlobalSettings::setValue("raceStats", "not a dictionary");
    EXPECT_EQ(RaceIdentity::storedPoints("A1", de), 0);
}

TEST(RaceIdentity, AnAwardToAnotherLanguageKeepsTheGermanPoints)
{
    TempAppEnvironment env;
    GlobalSettings::setValue("learnLanguage", "fa");
    RaceIdentity::Stats stats;
    RaceIdentity::storeAward(stats, "A1", 100, LearnLanguage::de);
    RaceIdentity::storeAward(stats, "A1", 30, LearnLanguage::en);
    RaceIdentity::storeAward(stats, "FA-A2", 7, LearnLanguage::en); // already names its language
    EXPECT_EQ(RaceIdentity::storedStats(), (RaceIdentity::Stats{{"A1", 100}, {"EN-A1", 30}, {"FA-A2", 7}}));
    EXPECT_EQ(RaceIdentity::storedPoints("A1", LearnLanguage::en), 30);
    EXPECT_EQ(RaceIdentity::storedPoints("A1", LearnLanguage::de), 100);
}

TEST(RaceIdentity, TheStoredStationCountStaysWithinFiveToAHundred)
{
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
            GlobalSettings::setValue("raceStations", *stored);
        EXPECT_EQ(RaceIdentity::storedStationCount(), count) << stored.value_or(QVariant()).toString().toStdString();
    }
}
