// The assessment command on a recorded take with the package the build made: the words of the
// text in order, each sound of the lexicon's spelling with a verdict and times inside the take.
#include <gtest/gtest.h>

#include <set>

#include "AssessCommand.h"
#include "app/foundation/files/WholeFile.h"
#include "core/lexicon/Lexicon.h"
#include "QuendalPaths.h"

namespace quendal::tools {
namespace {

const std::filesystem::path kPackage = QUENDAL_BUILT_PACKAGE_DIR;
const std::filesystem::path kSource = QUENDAL_SOURCE_DIR;
const std::filesystem::path kTake = kSource / "tests/data/audio/guten_morgen_16k.wav";

Lexicon germanLexicon()
{
    const auto text = readWholeFile(QString::fromStdString((kSource / "resources/lexicon_de.json").string()));
    return Lexicon::decode(text.value().toStdString(), "lexicon_de.json");
}

TEST(AssessCommand, judgesEverySoundOfEveryWordWithinTheTake)
{
    const auto result = assessTake(kTake, "Guten Morgen, Xyzzq!", kPackage);
    EXPECT_EQ(result.at("text"), "Guten Morgen, Xyzzq!");
    const double seconds = result.at("seconds").get<double>();
    EXPECT_GT(seconds, 0.5);

    const Lexicon lexicon = germanLexicon();
    const std::set<std::string> verdicts{"fine", "uncertain", "flagged"};
    const auto &words = result.at("words");
    ASSERT_EQ(words.size(), 3u);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto &word = words[i];
        SCOPED_TRACE(word.at("word").get<std::string>());
        EXPECT_TRUE(verdicts.contains(word.at("verdict").get<std::string>()));
        const auto expected = lexicon.phones(word.at("word").get<std::string>());
        ASSERT_TRUE(expected);
        const auto &phones = word.at("phones");
        ASSERT_EQ(phones.size(), expected->size());
        for (std::size_t k = 0; k < phones.size(); ++k) {
            const auto &phone = phones[k];
            EXPECT_EQ(phone.at("class"), (*expected)[k]);
            EXPECT_TRUE(verdicts.contains(phone.at("verdict").get<std::string>()));
            EXPECT_TRUE(phone.at("gop").is_null() || phone.at("gop").is_number());
            EXPECT_LE(0.0, phone.at("start").get<double>());
            EXPECT_LE(phone.at("start").get<double>(), phone.at("end").get<double>());
            EXPECT_LE(phone.at("end").get<double>(), seconds);
        }
    }
    EXPECT_EQ(words[0].at("word"), "Guten");
    EXPECT_EQ(words[1].at("word"), "Morgen,");
    // A word the lexicon does not know has nothing to be judged by.
    EXPECT_EQ(words[2].at("word"), "Xyzzq!");
    EXPECT_TRUE(words[2].at("phones").is_null());
    EXPECT_EQ(words[2].at("verdict"), "uncertain");
}

TEST(AssessCommand, aMissingTakeOrPackageIsAnError)
{
    EXPECT_ANY_THROW(assessTake(kSource / "tests/data/audio/no-such-take.wav", "Haus", kPackage));
    EXPECT_ANY_THROW(assessTake(kTake, "Haus", kSource / "tests/data/no-such-package"));
}

} // namespace
} // namespace quendal::tools
