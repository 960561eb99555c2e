// The assessment command on a recorded take with the package the build made: the words of the
// text in order, each sound of the lexicon's spelling with a verdict and times inside the take.
#include <gtest/gtest.h>

#include <set>

#include <QTemporaryDir>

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

std::filesystem::path folder(const QTemporaryDir &dir) { return dir.path().toStdString(); }

TEST(AssessCommand, judgesEverySoundOfEveryWordWithinTheTake)
{
    const QTemporaryDir cache;
    const auto result = assessTake(kTake, "Guten Morgen, Xyzzq!", kPackage, folder(cache));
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
    const QTemporaryDir cache;
    EXPECT_ANY_THROW(assessTake(kSource / "tests/data/audio/no-such-take.wav", "Haus", kPackage, folder(cache)));
    EXPECT_ANY_THROW(assessTake(kTake, "Haus", kSource / "tests/data/no-such-package", folder(cache)));
}

TEST(AssessCommand, theModelIsPreparedOnceAndAgainOnlyWhenItsFileChanges)
{
    namespace fs = std::filesystem;
    const QTemporaryDir cache;
    const QTemporaryDir copy;
    const fs::path package = folder(copy);
    fs::copy(kPackage, package, fs::copy_options::recursive);
    const auto entries = [&] {
        std::vector<fs::path> out;
        for (const auto &entry : fs::directory_iterator(folder(cache)))
            out.push_back(entry.path());
        return out;
    };

    // The sounds and their verdicts.
    const auto verdicts = [](const nlohmann::ordered_json &result) {
        std::vector<std::string> out;
        for (const auto &word : result.at("words"))
            for (const auto &phone : word.at("phones"))
                out.push_back(phone.at("class").get<std::string>() + ' ' + phone.at("verdict").get<std::string>());
        return out;
    };
    const auto first = verdicts(assessTake(kTake, "Guten Morgen", package, folder(cache)));
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(entries().size(), 1u);
    const fs::path prepared = entries().front();
    const auto preparedAt = fs::last_write_time(prepared);
    // The same model again: the prepared one is loaded as it is, with the same verdicts.
    EXPECT_EQ(verdicts(assessTake(kTake, "Guten Morgen", package, folder(cache))), first);
    EXPECT_EQ(entries(), std::vector{prepared});
    EXPECT_EQ(fs::last_write_time(prepared), preparedAt);

    // A model file that changed is prepared anew, beside the old entry.
    const fs::path model = package / "PhonemeRecognizer.pt";
    fs::last_write_time(model, fs::last_write_time(model) + std::chrono::seconds(5));
    assessTake(kTake, "Guten Morgen", package, folder(cache));
    EXPECT_EQ(entries().size(), 2u);

    // A package the app installed holds its prepared model: that one is used, nothing prepared.
    fs::copy_file(prepared, package / "PhonemeRecognizer.prepared.pt");
    const QTemporaryDir emptyCache;
    EXPECT_EQ(verdicts(assessTake(kTake, "Guten Morgen", package, folder(emptyCache))), first);
    EXPECT_TRUE(fs::is_empty(folder(emptyCache)));
}

} // namespace
} // namespace quendal::tools
