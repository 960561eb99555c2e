/*
 * Pins how the learning language is read from the settings and what is derived from it: storage
 * suffix, speech locale, content files and display name. German is the special case throughout:
 * its suffix is empty, its directory is the base folder itself, and its content comes from the
 * app's resources. The other languages add their code to names and folders and read only from the
 * package folder. The file tests build both places in a TempAppEnvironment and put decoys where a
 * wrong lookup would find them.
 */
#include <QDir>
#include <gtest/gtest.h>

#include "app/foundation/files/AppPaths.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/LearnLanguage.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using quendal::testing::TempAppEnvironment;

TEST(LearnLanguage, CurrentReadsTheSettingEveryTimeAndFallsBackToGerman)
{
    TempAppEnvironment env;
    EXPECT_EQ(LearnLanguage::current(env.settings()), LearnLanguage::de) << "absent";

    struct Case {
        const char *stored;
        LearnLanguage::Value expected;
    };
    // The stored text must match a code exactly. Capitals, a region or a leading blank make it
    // unknown, and unknown reads as German.
    const Case cases[] = {
        {"en", LearnLanguage::en}, {"fa", LearnLanguage::fa}, {"de", LearnLanguage::de},
        {"", LearnLanguage::de},   {"EN", LearnLanguage::de}, {"es", LearnLanguage::de},
        {"de-DE", LearnLanguage::de}, {" en", LearnLanguage::de},
    };
    for (const auto &c : cases) {
        // The same store is overwritten in each round, so a value remembered from the round before
        // would fail the next row.
        env.settings().setValue("learnLanguage", QString::fromUtf8(c.stored));
        EXPECT_EQ(LearnLanguage::current(env.settings()), c.expected) << "stored " << c.stored;
    }
}

TEST(LearnLanguage, CasesTheirTextsAndSuffixes)
{
    struct Case {
        LearnLanguage language;
        const char *raw, *suffix, *locale, *learningFile, *levelKey;
    };
    // German's suffix is empty, so its names carry no code: "learning" + "" + ".json" is
    // "learning.json", while English gives "learning-en.json".
    const Case cases[] = {
        {LearnLanguage::de, "de", "", "de-DE", "learning.json", "learnerLevel"},
        {LearnLanguage::en, "en", "-en", "en-US", "learning-en.json", "learnerLevel-en"},
        {LearnLanguage::fa, "fa", "-fa", "fa-IR", "learning-fa.json", "learnerLevel-fa"},
    };
    // The loop indexes allCases with the table's index, so the sizes must agree first. A new
    // language needs a row here, in the same order.
    ASSERT_EQ(LearnLanguage::allCases.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        EXPECT_EQ(LearnLanguage::allCases[i], c.language);
        EXPECT_EQ(c.language.rawValue(), c.raw);
        EXPECT_EQ(c.language.suffix(), c.suffix);
        EXPECT_EQ(c.language.speechLocale(), c.locale);
        // The file name and the level key are put together here, so these two lines check the
        // suffix and not the code that stores the data.
        EXPECT_EQ("learning" + c.language.suffix() + ".json", c.learningFile);
        EXPECT_EQ("learnerLevel" + c.language.suffix(), c.levelKey);
        EXPECT_EQ(LearnLanguage::fromRaw(c.raw), c.language);
    }
    // Unlike current(), fromRaw has no fallback: unknown text gives nothing, and the caller must
    // decide what that means.
    for (const char *raw : {"", "DE", "de-DE", "es", "en "})
        EXPECT_FALSE(LearnLanguage::fromRaw(raw).has_value()) << raw;
}

TEST(LearnLanguage, DirectoryAddsTheCodeExceptForGerman)
{
    EXPECT_EQ(LearnLanguage(LearnLanguage::de).directory("/pkg/Models"), "/pkg/Models");
    EXPECT_EQ(LearnLanguage(LearnLanguage::en).directory("/pkg/Models"), "/pkg/Models/en");
    EXPECT_EQ(LearnLanguage(LearnLanguage::fa).directory("/pkg/Models"), "/pkg/Models/fa");
}

TEST(LearnLanguage, GermanContentComesOnlyFromTheResources)
{
    TempAppEnvironment env;
    const QString resources = env.redirectResources();
    for (const char *name : {"vocab_de", "vocab_tr", "units-A1", "wordbank_de", "lexicon_de", "grammar-index"})
        ASSERT_TRUE(env.writeFileAt(resources + "/" + name + ".json", "{}"));
    // A German-looking file in the package folder is never consulted.
    ASSERT_TRUE(env.writeFile("Models/grammar-b1.json", "{}"));
    // Now grammar-b1 lies both directly in Models and in Models/de, but not in the resources, so
    // finding it would prove a lookup in the wrong place.
    ASSERT_TRUE(env.writeFile("Models/de/grammar-b1.json", "{}"));

    const LearnLanguage de = LearnLanguage::de;
    struct Case {
        const char *asked;
        const char *file; // nullptr: nothing
    };
    // The short names vocab, wordbank and lexicon get "_de" added. Full names are taken as they
    // are, and units-C1 exists nowhere.
    const Case cases[] = {
        {"vocab", "vocab_de.json"},       {"wordbank", "wordbank_de.json"}, {"lexicon", "lexicon_de.json"},
        {"vocab_tr", "vocab_tr.json"},    {"units-A1", "units-A1.json"},    {"grammar-index", "grammar-index.json"},
        {"vocab_de", "vocab_de.json"},    {"units-C1", nullptr},            {"grammar-b1", nullptr},
    };
    for (const auto &c : cases) {
        const auto url = de.contentURL(c.asked);
        // A row without a file ends here, because the checks below dereference the URL.
        if (!c.file) {
            EXPECT_FALSE(url.has_value()) << c.asked;
            continue;
        }
        ASSERT_TRUE(url.has_value()) << c.asked;
        EXPECT_EQ(AppPaths::localPath(*url), resources + "/" + c.file) << c.asked;
    }
    // A folder given for German is ignored.
    EXPECT_FALSE(de.contentURL("grammar-b1", env.path("Models")).has_value());
    // Models holds no vocab file, so this result can only come from the resources.
    EXPECT_TRUE(de.contentURL("vocab", env.path("Models")).has_value());
}

TEST(LearnLanguage, OtherLanguagesReadOnlyTheInstalledPackage)
{
    TempAppEnvironment env;
    const QString resources = env.redirectResources();
    ASSERT_TRUE(env.writeFileAt(resources + "/vocab_de.json", "{}"));
    // A decoy with exactly the name English asks for: reading the resources by mistake would find
    // it.
    ASSERT_TRUE(env.writeFileAt(resources + "/vocab.json", "{}"));
    const LearnLanguage en = LearnLanguage::en;

    EXPECT_FALSE(en.contentURL("vocab").has_value()) << "no package: no German fallback";
    ASSERT_TRUE(env.writeFile("Models/en/vocab.json", "{}"));
    // The same call gave nothing before the file was written, so a miss must not be remembered.
    const auto url = en.contentURL("vocab");
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(*url, QUrl::fromLocalFile(env.path("Models/en/vocab.json")));
    EXPECT_FALSE(LearnLanguage(LearnLanguage::fa).contentURL("vocab").has_value()) << "English files are not Persian";
    EXPECT_FALSE(en.contentURL("vocab_de").has_value()) << "no aliases outside German";

    // A folder named like the file is not the file.
    QDir().mkpath(env.path("Models/en/units-A1.json"));
    EXPECT_FALSE(en.contentURL("units-A1").has_value());

    // An explicit package folder replaces Application Support/Models.
    const QString other = env.root() + "/elsewhere";
    ASSERT_TRUE(env.writeFileAt(other + "/fa/dialog-3.json", "{}"));
    // The given folder has the same layout as Models: language code, then file name.
    EXPECT_EQ(LearnLanguage(LearnLanguage::fa).contentURL("dialog-3", other), QUrl::fromLocalFile(other + "/fa/dialog-3.json"));
    // English vocab is still present in Models, so the given folder replaces that place and is not
    // just searched first.
    EXPECT_FALSE(en.contentURL("vocab", other).has_value());
}

TEST(LearnLanguage, DisplayNamesFollowTheInterfaceLanguage)
{
    struct Case {
        LearnLanguage language;
        const char *interface;
        QString expected;
    };
    // The interface language may carry a region: "de-DE" names German as "de" would, and "en-US"
    // gives the English name.
    const Case cases[] = {
        {LearnLanguage::de, "en", "German"},  {LearnLanguage::de, "de-DE", "Deutsch"},
        {LearnLanguage::en, "de", "Englisch"}, {LearnLanguage::fa, "en-US", "Persian"},
        {LearnLanguage::fa, "fa", QString::fromUtf8("فارسی")},
        // No names known for the root locale: the upper-cased code.
        {LearnLanguage::fa, "und", "FA"},     {LearnLanguage::de, "", "DE"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.language.displayName(c.interface), c.expected) << c.language.rawValue().toStdString() << " in " << c.interface;
    // Which language the call without an argument uses is not fixed here, so the test asks only
    // for some name.
    EXPECT_FALSE(LearnLanguage(LearnLanguage::en).displayName().isEmpty());
}

TEST(LearnLanguage, ComingSoonLeavesOutTheLearningLanguages)
{
    const auto soon = LearnLanguage::comingSoon();
    // Each name is in its own language. Comparing vectors makes the order count as well as the
    // content.
    const std::vector<std::pair<QString, QString>> expected{{"es", QString::fromUtf8("Español")},
                                                            {"fr", QString::fromUtf8("Français")}};
    EXPECT_EQ(soon, expected);
}
