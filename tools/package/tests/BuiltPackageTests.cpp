// The package the build made, read back with the app's own decoders: what the app downloads and
// loads must be exactly what it expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include <QString>
#include <QUrl>
#include <nlohmann/json.hpp>

#include "ContentLines.h"
#include "PackParts.h"
#include "PackageLayout.h"
#include "Speakers.h"
#include "app/audio/M4aDecoder.h"
#include "app/audio/Pcm16.h"
#include "app/audio/ReferenceKey.h"
#include "app/audio/ReferenceRecords.h"
#include "app/audio/sentences/SentenceKeys.h"
#include "app/audio/sentences/SentenceRecords.h"
#include "app/foundation/files/WholeFile.h"
#include "app/package/FileDigest.h"
#include "app/package/PackageManifest.h"
#include "core/content/GrammarTopic.h"
#include "core/content/LevelUnits.h"
#include "core/json/StrictJson.h"
#include "core/lexicon/Lexicon.h"
#include "QuendalPaths.h"

namespace quendal::tools {
namespace {

const std::filesystem::path kPackage = QUENDAL_BUILT_PACKAGE_DIR;
const std::filesystem::path kSource = QUENDAL_SOURCE_DIR;

// The further learning languages this build put in the package ("en,fa").
std::vector<std::string> furtherLanguages()
{
    std::vector<std::string> out;
    std::string list = QUENDAL_PACKAGE_LANGUAGES;
    for (std::size_t at = 0; !list.empty(); list.erase(0, at == std::string::npos ? list.size() : at + 1)) {
        at = list.find(',');
        out.push_back(list.substr(0, at));
    }
    return out;
}

// What a learning language's files are made from and where they lie.
struct Language {
    std::string code;
    std::filesystem::path folder;  // its folder of the package
    std::filesystem::path content; // where its course content lies
    std::filesystem::path vocabulary;
    std::filesystem::path lexicon;
    std::filesystem::path extraWords; // the sound topics' words, said besides the headwords
};

std::vector<Language> languages()
{
    std::vector<Language> out{{"de", kPackage, kSource / "resources", kSource / "resources/vocab_de.json",
                               kSource / "resources/lexicon_de.json", {}}};
    for (const std::string &code : furtherLanguages())
        out.push_back({code, kPackage / code, kPackage / code, kPackage / code / "vocab.json", kPackage / code / "lexicon.json",
                       kSource / "tools/content" / code / "speaking-words.txt"});
    return out;
}

std::string fileText(const std::filesystem::path &path)
{
    const auto bytes = readWholeFile(QString::fromStdString(path.string()));
    if (!bytes)
        throw std::runtime_error("cannot read " + path.string());
    return bytes->toStdString();
}

std::span<const std::byte> slice(const std::string &data, std::int64_t offset, std::int64_t length)
{
    return std::as_bytes(std::span(data)).subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
}

class BuiltPackage : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        for (const Language &language : languages())
            vocabularies.emplace(language.code, PackParts::loadVocabulary(language.vocabulary));
    }
    static void TearDownTestSuite() { vocabularies.clear(); }

    // The reference keys of the words of the package levels and of the extra words.
    static std::set<std::string> headwordKeys(const Language &language)
    {
        std::set<std::string> keys;
        for (const auto &[word, entry] : vocabularies.at(language.code).entries()) {
            const auto &levels = PackageLayout::levels();
            if (std::find(levels.begin(), levels.end(), PackParts::levelOf(entry)) != levels.end())
                keys.insert(normalizedReferenceKey(entry.word));
        }
        if (!language.extraWords.empty())
            for (const std::string &word : PackParts::loadWords(language.code, language.extraWords).extra)
                keys.insert(normalizedReferenceKey(word));
        keys.erase("");
        return keys;
    }

    static std::map<std::string, Vocabulary> vocabularies;
};
std::map<std::string, Vocabulary> BuiltPackage::vocabularies;

TEST_F(BuiltPackage, theManifestListsEveryFileWithItsDigestSizeAddressAndLearningLanguage)
{
    const PackageManifest manifest = PackageManifest::decode(QByteArray::fromStdString(fileText(kPackage / "manifest.json")));
    const std::vector<PackageFile> files = PackageLayout::files(kPackage, furtherLanguages());
    EXPECT_GE(manifest.version, 1);
    ASSERT_EQ(manifest.files.size(), files.size());
    for (std::size_t i = 0; i < manifest.files.size(); ++i) {
        const PackageManifest::File &entry = manifest.files[i];
        const PackageFile &expected = files[i];
        const std::filesystem::path path = kPackage / expected.path;
        SCOPED_TRACE(expected.path);
        EXPECT_EQ(entry.path.toStdString(), expected.path);
        ASSERT_TRUE(std::filesystem::is_regular_file(path));
        EXPECT_EQ(entry.bytes, static_cast<qint64>(std::filesystem::file_size(path)));
        EXPECT_EQ(entry.sha256, FileDigest::ofFile(QString::fromStdString(path.string())));
        const QUrl url(entry.url);
        EXPECT_TRUE(url.isLocalFile());
        EXPECT_EQ(std::filesystem::path(url.toLocalFile().toStdString()), std::filesystem::absolute(path));
        EXPECT_EQ(entry.level.has_value(), expected.level.has_value());
        EXPECT_EQ(entry.optional.value_or(false), expected.optional);
        // A further language's files lie in its folder and are its own; the model serves all.
        const std::string folder = expected.path.substr(0, expected.path.find('/'));
        const bool further = std::filesystem::is_directory(kPackage / folder) && folder != "videos";
        const std::string learn = entry.learn.value_or(QStringLiteral("de")).toStdString();
        if (further)
            EXPECT_EQ(learn, folder);
        else if (expected.path == "PhonemeRecognizer.pt" || expected.path == "phoneme_vocab.json")
            EXPECT_EQ(learn, "all");
        else
            EXPECT_FALSE(entry.learn.has_value()) << "German's files as before";
    }
    // The tour and the sound topics' videos, in German, each fetched only when asked for.
    std::map<std::string, std::string> videos;
    for (const PackageManifest::File &entry : manifest.files) {
        if (!entry.video)
            continue;
        EXPECT_EQ(entry.optional, std::optional<bool>(true)) << entry.path.toStdString();
        videos[entry.video->toStdString()] = entry.lang.value_or(QString()).toStdString();
    }
    EXPECT_EQ(videos, (std::map<std::string, std::string>{{"willkommen", "de"}, {"laut-ue", "de"}, {"laut-ich", "de"}}));
    EXPECT_EQ(*manifest.file(QStringLiteral("sentences-A2.bin"))->level, "A2");
}

// Every content file a further language's folder holds reaches the learner: nothing the content
// store reads is left out of the manifest, and a unit file comes with its level.
TEST_F(BuiltPackage, aFurtherLanguagesContentFolderIsListedWhole)
{
    ASSERT_FALSE(furtherLanguages().empty()) << "the build found no English or Persian sources";
    const PackageManifest manifest = PackageManifest::decode(QByteArray::fromStdString(fileText(kPackage / "manifest.json")));
    for (const std::string &code : furtherLanguages()) {
        SCOPED_TRACE(code);
        std::set<std::string> onDisk;
        for (const auto &item : std::filesystem::directory_iterator(kPackage / code)) {
            const std::string name = item.path().filename().string();
            // The build's own intermediate files: the course's texts and the pronunciations the
            // lexicon tool read.
            if (name != "course-texts.txt" && name != "pronunciations.json")
                onDisk.insert(code + "/" + name);
        }
        std::set<std::string> listed;
        for (const PackageManifest::File &entry : manifest.files)
            if (entry.learn == QString::fromStdString(code))
                listed.insert(entry.path.toStdString());
        EXPECT_EQ(listed, onDisk);
        for (const char *name : {"vocab.json", "vocab_de.json", "wordbank.json", "lexicon.json", "builtin-patterns.json",
                                 "grammar-index.json", "units-A1.json", "references.json", "voices.bin", "sentences-A1.bin"})
            EXPECT_TRUE(listed.contains(code + "/" + name)) << name;
        EXPECT_EQ(manifest.file(QString::fromStdString(code + "/units-A1.json"))->level, QStringLiteral("A1"));
        EXPECT_FALSE(manifest.file(QString::fromStdString(code + "/grammar-index.json"))->level);
    }
}

// The further languages' content decodes with the app's decoders: the grammar index names only
// topics the folder holds, every unit file and topic decodes, and the lexicon covers the sound
// topics' words.
TEST_F(BuiltPackage, aFurtherLanguagesContentDecodesAndHangsTogether)
{
    for (const Language &language : languages()) {
        if (language.code == "de")
            continue;
        SCOPED_TRACE(language.code);
        const auto index = json::decodeDocument<std::vector<GrammarIndexEntry>>(fileText(language.folder / "grammar-index.json"),
                                                                               "grammar-index.json");
        ASSERT_FALSE(index.empty());
        for (const GrammarIndexEntry &entry : index) {
            const std::string name = "grammar-" + entry.id + ".json";
            ASSERT_TRUE(std::filesystem::is_regular_file(language.folder / name)) << name;
            EXPECT_EQ(json::decodeDocument<GrammarTopic>(fileText(language.folder / name), name).level, entry.level);
        }
        const auto units = json::decodeDocument<LevelUnits>(fileText(language.folder / "units-A1.json"), "units-A1.json");
        EXPECT_FALSE(units.units.empty());
        const Lexicon lexicon = Lexicon::decode(fileText(language.lexicon), "lexicon.json");
        for (const std::string &word : PackParts::loadWords(language.code, language.extraWords).extra)
            EXPECT_TRUE(lexicon.phones(word)) << word;
        EXPECT_FALSE(nlohmann::json::parse(fileText(language.folder / "builtin-patterns.json")).empty());
    }
}

// A learner downloads the shared files (model, reference clips, recordings, videos) and the
// sentence packs of their level. The package grows with the course (German A1 to C1 now, about
// 5,200 words, some 26 kB of shared clips per word; most of it the raw reference clips and the
// sentence packs; English and Persian A1 and A2): the limits catch a part that grows out of
// proportion, not the course growing.
TEST_F(BuiltPackage, staysWithinItsSizeLimit)
{
    const struct {
        const char *code;
        std::uintmax_t shared, level, learner;
    } limits[] = {
        {"de", 145'000'000, 45'000'000, 190'000'000},
        {"en", 70'000'000, 30'000'000, 100'000'000},
        {"fa", 70'000'000, 30'000'000, 100'000'000},
    };
    const std::vector<PackageFile> files = PackageLayout::files(kPackage, furtherLanguages());
    for (const auto &limit : limits) {
        if (limit.code != std::string("de")
            && std::find(furtherLanguages().begin(), furtherLanguages().end(), limit.code) == furtherLanguages().end())
            continue;
        SCOPED_TRACE(limit.code);
        std::uintmax_t shared = 0;
        std::uintmax_t largestLevel = 0;
        std::map<std::string, std::uintmax_t> levels;
        for (const PackageFile &file : files) {
            const std::string learn = file.learn.value_or("de");
            if (learn != limit.code && learn != "all")
                continue;
            const std::uintmax_t bytes = std::filesystem::file_size(kPackage / file.path);
            if (file.level)
                largestLevel = std::max(largestLevel, levels[*file.level] += bytes);
            else
                shared += bytes;
        }
        EXPECT_LE(shared, limit.shared);
        EXPECT_LE(largestLevel, limit.level);
        EXPECT_LE(shared + largestLevel, limit.learner) << "what one learner downloads";
    }
}

TEST_F(BuiltPackage, referenceClipsSpeakEveryHeadwordWithItsPhonesInsideTheClip)
{
    for (const Language &language : languages()) {
        SCOPED_TRACE(language.code);
        const ReferenceClipTable clips = decodeReferenceIndex(fileText(language.folder / "references.json"));
        const std::string data = fileText(language.folder / "references.bin");
        const std::set<std::string> keys = headwordKeys(language);
        ASSERT_EQ(clips.size(), keys.size());
        std::int64_t end = 0;
        for (const auto &[key, clip] : clips) {
            SCOPED_TRACE(key);
            ASSERT_TRUE(keys.contains(key));
            EXPECT_EQ(normalizedReferenceKey(clip.word), key);
            EXPECT_EQ(clip.bytes % 2, 0);
            EXPECT_FALSE(clip.author.empty());
            EXPECT_EQ(clip.license, "GPL-3.0-or-later");
            const auto samples = pcm16Samples(std::as_bytes(std::span(data)), clip);
            ASSERT_TRUE(samples);
            const double duration = double(samples->size()) / 16000;
            EXPECT_GT(duration, 0.15);
            EXPECT_LT(duration, 4.0);
            double energy = 0;
            for (float v : *samples)
                energy += double(v) * v;
            EXPECT_GT(std::sqrt(energy / double(samples->size())), 0.01); // speech, not silence
            ASSERT_TRUE(clip.phones);
            ASSERT_FALSE(clip.phones->empty());
            double previous = 0;
            for (const ReferencePhoneSpan &span : *clip.phones) {
                EXPECT_FALSE(span.c.empty());
                EXPECT_GE(span.s, previous);
                EXPECT_LT(span.s, span.e);
                EXPECT_LE(span.e, duration + 1e-9);
                previous = span.e;
            }
            end = std::max(end, clip.offset + clip.bytes);
        }
        EXPECT_EQ(end, static_cast<std::int64_t>(data.size())); // no stray bytes
    }
}

// The clips' phones and the lexicon come from the same voice, so they spell a word alike; the
// further languages' sound topics' words, worked out by hand, too: English "live" in the sense
// the course uses (the verb), "Ms." as a word, not its letters.
TEST_F(BuiltPackage, referencePhonesSpellTheWordsAsTheLexiconDoes)
{
    const std::multimap<std::string, std::pair<std::string, std::vector<std::string>>> byHand{
        {"en", {"think", {"θ", "i", "ŋ", "k"}}}, // ɪ and i share a class
        {"en", {"live", {"l", "i", "v"}}},
        {"en", {"Ms.", {"m", "i", "z"}}},
        {"fa", {"خوب", {"x", "u", "b"}}},
    };
    for (const Language &language : languages()) {
        SCOPED_TRACE(language.code);
        const ReferenceClipTable clips = decodeReferenceIndex(fileText(language.folder / "references.json"));
        const Lexicon lexicon = Lexicon::decode(fileText(language.lexicon), "lexicon.json");
        const auto spokenOf = [](const ReferenceClip &clip) {
            std::vector<std::string> spoken;
            for (const ReferencePhoneSpan &span : *clip.phones)
                spoken.push_back(span.c);
            return spoken;
        };
        std::size_t compared = 0, same = 0;
        for (const auto &[key, clip] : clips) {
            const auto phones = lexicon.phones(clip.word);
            if (!phones)
                continue;
            ++compared;
            same += spokenOf(clip) == *phones ? 1 : 0;
        }
        ASSERT_GT(compared, clips.size() / 2);
        EXPECT_GT(double(same) / double(compared), 0.98) << same << " of " << compared;
        for (auto [it, end] = byHand.equal_range(language.code); it != end; ++it) {
            const std::string key = normalizedReferenceKey(it->second.first);
            ASSERT_TRUE(clips.contains(key)) << it->second.first;
            EXPECT_EQ(spokenOf(clips.at(key)), it->second.second) << it->second.first;
            EXPECT_EQ(lexicon.phones(it->second.first), it->second.second) << it->second.first;
        }
    }
}

TEST_F(BuiltPackage, wordRecordingsAreCompleteM4aFilesOfEveryHeadword)
{
    for (const Language &language : languages()) {
        SCOPED_TRACE(language.code);
        const ReferenceVoiceTable voices = decodeVoiceIndex(fileText(language.folder / "voices.json"));
        const ReferenceClipTable clips = decodeReferenceIndex(fileText(language.folder / "references.json"));
        const std::string data = fileText(language.folder / "voices.bin");
        ASSERT_EQ(voices.size(), clips.size());
        std::set<std::string> authors;
        for (const auto &[key, voice] : voices) {
            SCOPED_TRACE(key);
            ASSERT_TRUE(clips.contains(key));
            EXPECT_EQ(voice.w, clips.at(key).word);
            ASSERT_GE(voice.o, 0);
            ASSERT_LE(voice.o + voice.b, static_cast<std::int64_t>(data.size()));
            const DecodedAudio audio = decodeM4a(slice(data, voice.o, voice.b));
            const double duration = double(audio.samples.size()) / audio.sampleRate;
            const double reference = double(clips.at(key).sampleCount()) / 16000;
            // Another speaker of the same word: a little faster or slower, never another word.
            EXPECT_GT(duration, reference * 0.5);
            EXPECT_LT(duration, reference * 2.0 + 0.1);
            EXPECT_EQ(voice.l, "GPL-3.0-or-later");
            authors.insert(voice.a);
        }
        EXPECT_GE(authors.size(), 3u);
        // Each language in its own voices: "eSpeak NG (en-us+f2)" speaks English.
        for (const std::string &author : authors)
            EXPECT_NE(author.find("(" + Speakers::reference(language.code).voice + "+"), std::string::npos) << author;
    }
}

TEST_F(BuiltPackage, sentencePacksHoldTheExamplesOfTheirLevelUnderTheAppsKeys)
{
    for (const Language &language : languages()) {
        SCOPED_TRACE(language.code);
        const Vocabulary &vocabulary = vocabularies.at(language.code);
        const std::vector<ContentLine> lines = ContentLines::read(language.content);
        std::size_t total = 0;
        for (const std::string &level : PackageLayout::levels()) {
            SCOPED_TRACE(level);
            const std::string indexFile = "sentences-" + level + ".json";
            const SentenceIndex index = decodeSentenceIndex(fileText(language.folder / indexFile), indexFile);
            const std::string data = fileText(language.folder / ("sentences-" + level + ".bin"));
            std::set<std::string> expected;
            for (const auto &[word, entry] : vocabulary.entries())
                if (const auto clip = exampleSentenceClip(QString::fromStdString(word), entry);
                    clip && clip->level.toStdString() == level)
                    expected.insert(clip->key.toStdString());
            for (const ContentLine &line : lines)
                if (line.level == level)
                    expected.insert(line.key);
            EXPECT_EQ(index.clips.size(), expected.size());
            for (const auto &[key, clip] : index.clips) {
                SCOPED_TRACE(key);
                EXPECT_TRUE(expected.contains(key));
                EXPECT_TRUE(clip.v == SentenceVoice::vulmo || clip.v == SentenceVoice::nerba);
                ASSERT_TRUE(clip.fitsIn(static_cast<std::int64_t>(data.size())));
                const DecodedAudio audio = decodeM4a(slice(data, clip.o, clip.b));
                EXPECT_NEAR(double(audio.samples.size()) / audio.sampleRate, clip.d, 0.1);
            }
            total += index.clips.size();
        }
        EXPECT_GT(total, vocabulary.entries().size() / 2);
    }
    // Worked out by hand: "Hallo" speaks with vulmo, its example "Hallo, ich bin Anna." is A1.
    const SentenceIndex a1 = decodeSentenceIndex(fileText(kPackage / "sentences-A1.json"), "sentences-A1.json");
    ASSERT_TRUE(a1.clips.contains("f3a373cb7d62ee0b80fa"));
    EXPECT_EQ(a1.clips.at("f3a373cb7d62ee0b80fa").v, "vulmo");
}

// Every clip key anywhere in a content file ("audio", "audioAfter", "audioFix" …), found by
// walking the raw JSON rather than by the decoders the builder uses.
void collectClipKeys(const nlohmann::json &node, std::set<std::string> &keys)
{
    if (node.is_object()) {
        for (const auto &[name, value] : node.items()) {
            if (name.rfind("audio", 0) == 0 && value.is_string() && !value.get<std::string>().empty())
                keys.insert(value.get<std::string>());
            collectClipKeys(value, keys);
        }
    } else if (node.is_array()) {
        for (const auto &value : node)
            collectClipKeys(value, keys);
    }
}

TEST_F(BuiltPackage, everyLineOfTheCourseContentHasAClipInThePackOfItsLevel)
{
    for (const Language &language : languages()) {
        SCOPED_TRACE(language.code);
        const std::vector<ContentLine> lines = ContentLines::read(language.content);
        std::set<std::string> listed;
        for (const ContentLine &line : lines)
            listed.insert(line.key);
        std::set<std::string> inFiles;
        for (const auto &file : ContentLines::files(language.content))
            collectClipKeys(nlohmann::json::parse(fileText(file)), inFiles);
        EXPECT_EQ(listed, inFiles);
        ASSERT_GT(lines.size(), language.code == "de" ? 700u : 100u);

        std::map<std::string, SentenceIndex> packs;
        std::map<std::string, std::string> data;
        for (const std::string &level : PackageLayout::levels()) {
            const std::string indexFile = "sentences-" + level + ".json";
            packs.emplace(level, decodeSentenceIndex(fileText(language.folder / indexFile), indexFile));
            data.emplace(level, fileText(language.folder / ("sentences-" + level + ".bin")));
        }
        for (const ContentLine &line : lines) {
            SCOPED_TRACE(line.key + " \"" + line.text + "\"");
            ASSERT_TRUE(packs.contains(line.level));
            const SentenceIndex &pack = packs.at(line.level);
            ASSERT_TRUE(pack.clips.contains(line.key));
            const SentenceClip &clip = pack.clips.at(line.key);
            ASSERT_TRUE(clip.fitsIn(static_cast<std::int64_t>(data.at(line.level).size())));
            // Spoken, not an empty render: at least a tenth of a second per word.
            const auto words = std::count(line.text.begin(), line.text.end(), ' ') + 1;
            EXPECT_GT(clip.d, 0.1 * double(words));
            if (!line.gender.empty()) {
                EXPECT_EQ(clip.v, line.gender == "f" ? SentenceVoice::nerba : SentenceVoice::vulmo);
            }
        }
    }

    // Worked out by hand: the first lines of unit 1's dialog and grammar topic. Lena speaks the
    // dialog's first line.
    const SentenceIndex a1 = decodeSentenceIndex(fileText(kPackage / "sentences-A1.json"), "sentences-A1.json");
    const std::string a1Data = fileText(kPackage / "sentences-A1.bin");
    for (const char *key : {"d_kennenlernen_0", "d_kennenlernen_1", "g_artikel_ex1", "g_artikel_1"})
        EXPECT_TRUE(a1.clips.contains(key)) << key;
    EXPECT_EQ(a1.clips.at("d_kennenlernen_0").v, SentenceVoice::nerba);
    const DecodedAudio first = decodeM4a(slice(a1Data, a1.clips.at("d_kennenlernen_0").o, a1.clips.at("d_kennenlernen_0").b));
    EXPECT_GT(double(first.samples.size()) / first.sampleRate, 1.5); // "Hallo! Ich bin Lena. Und wie heißt du?"
}

TEST_F(BuiltPackage, creditsNameEveryVoiceWithItsLicence)
{
    const auto credits = nlohmann::json::parse(fileText(kPackage / "credits.json"));
    std::set<std::string> credited;
    for (const auto &voice : credits.at("voices")) {
        EXPECT_EQ(voice.at("license"), "GPL-3.0-or-later");
        credited.insert(voice.at("author").get<std::string>());
    }
    for (const Language &language : languages()) {
        SCOPED_TRACE(language.code);
        for (const auto &[key, voice] : decodeVoiceIndex(fileText(language.folder / "voices.json")))
            EXPECT_TRUE(credited.contains(voice.a)) << voice.a;
        for (const auto &[key, clip] : decodeReferenceIndex(fileText(language.folder / "references.json")))
            EXPECT_TRUE(credited.contains(clip.author)) << clip.author;
        // Every voice is a speech engine's render, and the indexes say so: the app never calls
        // them real speakers.
        EXPECT_TRUE(decodeReferenceDocument(fileText(language.folder / "references.json")).synthetic);
        EXPECT_TRUE(decodeVoiceDocument(fileText(language.folder / "voices.json")).synthetic);
    }
}

TEST_F(BuiltPackage, theHowToVideosCarryTheirNarrationAndStaySmall)
{
    const struct {
        const char *file;
        std::size_t maxBytes;
        double minSeconds;
    } videos[] = {
        {"videos/willkommen-de.mp4", 2'000'000, 3.0},
        // A sound and a word for each of four positions of tongue and lips.
        {"videos/laut-ue-de.mp4", 400'000, 6.0},
        {"videos/laut-ich-de.mp4", 400'000, 6.0},
    };
    for (const auto &v : videos) {
        SCOPED_TRACE(v.file);
        const std::string video = fileText(kPackage / v.file);
        EXPECT_LT(video.size(), v.maxBytes);
        const DecodedAudio narration = decodeM4a(std::as_bytes(std::span(video)));
        EXPECT_GT(double(narration.samples.size()) / narration.sampleRate, v.minSeconds);
        // Spoken, not silence: the loudest tenth of a second is speech.
        double loudest = 0;
        const std::size_t window = std::size_t(narration.sampleRate) / 10;
        for (std::size_t at = 0; at + window <= narration.samples.size(); at += window) {
            double energy = 0;
            for (std::size_t i = at; i < at + window; ++i)
                energy += double(narration.samples[i]) * narration.samples[i];
            loudest = std::max(loudest, std::sqrt(energy / double(window)));
        }
        EXPECT_GT(loudest, 0.05);
    }
}

} // namespace
} // namespace quendal::tools
