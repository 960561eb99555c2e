// The built-in patterns: how a word finds its entry, which list an entry answers with, strict
// decoding of the whole file, one table per learning language read again when its file changes,
// and the German table shipped with the application.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QFile>

#include "app/foundation/files/AppPaths.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/speech/BuiltinPatterns.h"
#include "core/lexicon/Lexicon.h"
#include "core/scoring/PhoneClasses.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using namespace quendal::testing;
using Phones = std::optional<std::vector<std::string>>;

namespace {

const char kTable[] = R"({
  "haus": {"phones": [{"c": "h", "s": 0.0, "e": 0.1}, {"c": "aʊ", "s": 0.1, "e": 0.3}], "classes": ["x"], "stress": 0},
  "maus": {"phones": [], "classes": ["m", "aʊ", "s"]},
  "nur betont": {"stress": 1},
  "leer": {"classes": []},
  "null": {"phones": null, "classes": ["n"], "stress": null, "extra": [1, 2]}
})";

Phones list(std::initializer_list<const char *> items)
{
    std::vector<std::string> out;
    for (const char *s : items)
        out.emplace_back(s);
    return out;
}

} // namespace

TEST(BuiltinPatternsTest, WordsFindTheirEntryByTheLowerCasedTrimmedKey)
{
    const auto table = BuiltinPatterns::decode(kTable);
    struct Case {
        const char *word;
        Phones phones;
    };
    const Case cases[] = {
        {"Haus\n", list({"h", "aʊ"})},         // the phone labels win over the classes; times play no part
        {"HAUS", list({"h", "aʊ"})},
        {"  haus", list({"h", "aʊ"})},
        {"Haus!", std::nullopt},                // punctuation stays in the key
        {"Ha us", std::nullopt},
        {"Maus", list({"m", "aʊ", "s"})},       // empty phones: the classes
        {"nur betont", std::nullopt},           // only a stress: nothing
        {"leer", list({})},                     // an empty list is not nothing
        {"null", list({"n"})},                  // null counts as absent, unknown keys are ignored
        {"Baum", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BuiltinPatterns::find(table, c.word), c.phones) << c.word;
    // Full lower-case mapping, whatever the locale.
    EXPECT_EQ(BuiltinPatterns::key("\tÄRGER İ "), "ärger i̇");
}

TEST(BuiltinPatternsTest, AnyValueOfTheWrongTypeMakesTheWholeFileUnreadable)
{
    const char *bad[] = {
        R"({"haus": {"classes": ["h"]}, "maus": {"stress": "1"}})",
        R"({"haus": {"phones": [{"c": "h", "s": 0}]}})",
        R"({"haus": {"phones": [{"c": "h", "s": "0", "e": 1}]}})",
        R"({"haus": {"classes": ["h", 1]}})",
        R"({"haus": {"stress": 1.5}})",
        R"({"haus": ["h"]})",
        R"(["haus"])",
        R"({"haus": )",
    };
    for (const char *text : bad)
        EXPECT_THROW(BuiltinPatterns::decode(text), json::DecodeError) << text;

    // Through the lookup: not even the well-formed entries answer.
    TempAppEnvironment env;
    ASSERT_TRUE(env.writeFile("Models/en/builtin-patterns.json", bad[0]));
    EXPECT_EQ(BuiltinPatterns::lookup("haus", LearnLanguage::en), std::nullopt);
}

TEST(BuiltinPatternsTest, EachLearningLanguageAnswersFromItsOwnFileReadAgainWhenItChanges)
{
    TempAppEnvironment env;
    const QString resources = env.redirectResources();
    ASSERT_TRUE(env.writeFileAt(resources + "/builtin-patterns.json", R"({"haus": {"classes": ["h", "aʊ", "s"]}})"));
    // The language asked for decides, not the stored learning language (another one here).
    env.settings().setValue("learnLanguage", "fa");

    EXPECT_EQ(BuiltinPatterns::lookup("Haus", LearnLanguage::de), list({"h", "aʊ", "s"}));
    // English without the file in its package folder: nothing, not the German table.
    EXPECT_EQ(BuiltinPatterns::lookup("haus", LearnLanguage::en), std::nullopt);

    // New package content brings the file, and later a changed one.
    ASSERT_TRUE(env.writeFile("Models/en/builtin-patterns.json", R"({"house": {"classes": ["h", "aʊ", "s"]}})"));
    EXPECT_EQ(BuiltinPatterns::lookup("house", LearnLanguage::en), list({"h", "aʊ", "s"}));
    EXPECT_EQ(BuiltinPatterns::lookup("haus", LearnLanguage::en), std::nullopt);
    ASSERT_TRUE(env.writeFile("Models/en/builtin-patterns.json", R"({"house": {"classes": ["h", "a", "ʊ", "s"]}})"));
    EXPECT_EQ(BuiltinPatterns::lookup("house", LearnLanguage::en), list({"h", "a", "ʊ", "s"}));

    // German: its table still.
    EXPECT_EQ(BuiltinPatterns::lookup("haus", LearnLanguage::de), list({"h", "aʊ", "s"}));
}

// The shipped German table: readable, in the lexicon's classes, and agreeing with the lexicon
// on the words it knows.
TEST(BuiltinPatternsTest, TheShippedGermanTableMatchesTheLexicon)
{
    TempAppEnvironment env;
    QFile file(AppPaths::resourcePath(QStringLiteral("builtin-patterns.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto table = BuiltinPatterns::decode(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    ASSERT_GT(table.size(), 1000u);

    QFile lexiconFile(AppPaths::resourcePath(QStringLiteral("lexicon_de.json")));
    ASSERT_TRUE(lexiconFile.open(QIODevice::ReadOnly));
    const QByteArray lexiconBytes = lexiconFile.readAll();
    const auto lexicon = Lexicon::decode(std::string_view(lexiconBytes.constData(), std::size_t(lexiconBytes.size())), "lexicon_de.json");

    const auto &groups = PhonemeScoring::classGroups("de");
    for (const auto &[key, entry] : table) {
        ASSERT_EQ(BuiltinPatterns::key(key), key);
        ASSERT_TRUE(entry.classes && !entry.classes->empty()) << key;
        for (const auto &c : *entry.classes)
            ASSERT_TRUE(groups.contains(c)) << key << ": " << c;
        if (const auto known = lexicon.phones(key); known && key.find(' ') == std::string::npos) {
            ASSERT_EQ(*entry.classes, *known) << key;
        }
    }
    EXPECT_EQ(BuiltinPatterns::lookup("Haus", LearnLanguage::de), lexicon.phones("haus"));
}
