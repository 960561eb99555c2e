/*
 * Runs the real espeak-ng engine, not a fake, to check the voices it offers and how it speaks
 * phoneme text. The pronunciation tests share one path: a transcription goes through
 * IpaPhonemes::espeakInput, the engine speaks the result, and its IPA trace is folded into phone
 * classes. The plain word, spoken by the same voice, is folded the same way and the two strings
 * must match. The engine's own reading is therefore the yardstick, and no expected sounds are
 * written out here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "app/audio/voice/EspeakLibrary.h"
#include "app/audio/voice/EspeakVoiceBackend.h"
#include "app/audio/voice/IpaPhonemes.h"
#include "app/audio/voice/OfferedVoices.h"
#include "app/audio/voice/VoiceCatalog.h"
#include "core/scoring/PhoneClasses.h"
#include "support/TempAppEnvironment.h"
#include "tests/app/audio/voice/EspeakTrace.h"
#include "QuendalPaths.h"

using namespace quendal;
using quendal::testing::espeakTrace;
using quendal::testing::TempAppEnvironment;

namespace {

std::shared_ptr<EspeakVoiceBackend> realBackend()
{
    // The output factory yields null because the catalog test using this backend only lists voices
    // and plays nothing.
    return std::make_shared<EspeakVoiceBackend>([]() -> std::shared_ptr<AudioOutput> { return nullptr; });
}

// The phone classes of an IPA trace, the grain the pronunciation check works at, written one
// after another: an affricate and its two halves ("tʃ", "t" "ʃ") sound alike and read alike.
std::string classes(const std::vector<std::string> &ipaTrace, const std::string &language)
{
    std::string out;
    // A token of digits alone, such as "55", adds nothing; a token that also holds other
    // characters goes to phoneClass whole, digits included.
    for (const std::string &token : ipaTrace)
        if (token.find_first_not_of("0123456789") != std::string::npos) // tone digits
            out += PhonemeScoring::phoneClass(token, language);
    return out;
}

} // namespace

// The voice list offers a few plain voices per learning language, not the engine's hundred
// variants (whispers, robots); each speaks and carries its voice's language tag.
TEST(EspeakVoice, OnlyTheOfferedVoicesAreListedWithTheirTags)
{
    // Stops here without the engine, since the checks below all need its voice list.
    ASSERT_TRUE(EspeakLibrary::isAvailable());
    const auto voices = EspeakLibrary::voices();
    std::vector<QString> offered;
    // The size is passed along with the pointer, so the identifier needs no terminating zero.
    for (const OfferedVoices::Entry &entry : OfferedVoices::all())
        offered.push_back(QString::fromUtf8(entry.identifier.data(), qsizetype(entry.identifier.size())));
    std::vector<QString> listed;
    for (const SystemVoice &v : voices)
        listed.push_back(v.identifier);
    // Compares whole lists, so order and duplicates count as well as content: the engine's list
    // must follow the order of OfferedVoices::all().
    EXPECT_EQ(listed, offered); // all installed here

    struct Case {
        const char *id, *language, *name;
    };
    const Case cases[] = {
        {"gmw/de", "de", "German (male)"},
        {"gmw/de+f2", "de", "German (female)"},
        {"gmw/en-US", "en-US", "English, American (male)"},
        {"gmw/en+f2", "en-GB", "English, British (female)"},
        {"ira/fa", "fa", "Persian (male)"},
    };
    for (const Case &c : cases) {
        const auto it = std::find_if(voices.begin(), voices.end(), [&](const SystemVoice &v) { return v.identifier == c.id; });
        // Must be an ASSERT: the lines below dereference the iterator.
        ASSERT_NE(it, voices.end()) << c.id;
        EXPECT_EQ(it->language, c.language) << c.id;
        EXPECT_EQ(it->name, c.name) << c.id;
        EXPECT_EQ(it->quality, VoiceQuality::standard);
    }
    // Matches by prefix, so "en" counts the en-US and en-GB voices together.
    for (const char *language : {"de", "en", "fa"}) {
        const auto count = std::count_if(voices.begin(), voices.end(), [&](const SystemVoice &v) { return v.language.startsWith(language); });
        EXPECT_GE(count, 2) << language;
        EXPECT_LE(count, 4) << language;
    }
    for (const SystemVoice &v : voices) {
        SCOPED_TRACE(v.identifier.toStdString());
        for (const char *odd : {"mb/", "whisper", "robosoft", "klatt", "Demonic", "-Latn", "scotland"})
            EXPECT_FALSE(v.identifier.contains(QLatin1String(odd), Qt::CaseInsensitive));
        // Each one speaks.
        int samples = 0;
        EXPECT_EQ(EspeakLibrary::synthesize({"Hallo", false, v.identifier.toStdString(), 175},
                                            [&](std::span<const short> run) {
                                                samples += int(run.size());
                                                return true;
                                            }),
                  EspeakLibrary::Outcome::finished);
        // More than a tenth of a second of sound, so a voice that finishes but gives next to
        // nothing fails too.
        EXPECT_GT(samples, EspeakLibrary::kSampleRate / 10);
    }
}

// Uses the real voice list with fresh settings, so no learner's choice plays a part; a change to
// the offered voices or their order can show up here.
TEST(EspeakVoice, DefaultVoicesOfTheLearningLanguages)
{
    TempAppEnvironment env;
    VoiceCatalog catalog(env.settings(), realBackend());
    struct Case {
        const char *language, *voice;
    };
    const Case cases[] = {{"de", "gmw/de"}, {"en", "gmw/en-US"}, {"fa", "ira/fa"}};
    for (const Case &c : cases) {
        // The result of fromRaw is dereferenced unchecked, so the cases may hold only codes it
        // knows.
        catalog.setLanguage(*LearnLanguage::fromRaw(QString::fromLatin1(c.language)));
        ASSERT_TRUE(catalog.defaultVoice().has_value()) << c.language;
        EXPECT_EQ(catalog.defaultVoice()->identifier, c.voice) << c.language;
        for (const SystemVoice &v : catalog.voices())
            EXPECT_TRUE(v.language.startsWith(c.language)) << v.identifier.toStdString();
    }
}

// Speaks each name between two "a" vowels and looks at what the trace has between them. For German
// "r" the input is "[[a%r%a]]", the trace must be "a", "R", "a", and the middle "R" is matched
// against the allophone table. The % signs keep the name from merging with its neighbours.
TEST(EspeakVoice, EveryPhonemeNameOfTheTablesIsOneTheVoiceHas)
{
    // Between vowels a few sounds take their allophone; anything else must come back as given,
    // or the name was not one of the voice's (espeak-ng drops unknown names silently).
    struct Voice {
        const char *tag, *voice;
        // Maps a name to what the engine traces for it between vowels; a name without an entry
        // must come back unchanged.
        std::map<std::string, std::string> allophones;
    };
    const Voice voices[] = {
        {"de", "gmw/de", {{"r", "R"}}},
        {"en", "gmw/en-US", {{"t", "t#"}, {"3", "3r-"}, {"3:", "3:r"}}},
        {"fa", "ira/fa", {}},
    };
    for (const Voice &v : voices) {
        const auto names = IpaPhonemes::phonemeNames(v.tag);
        ASSERT_FALSE(names.empty()) << v.tag;
        for (const std::string &name : names) {
            auto trace = espeakTrace("[[a%" + name + "%a]]", v.voice, true);
            // A dropped name leaves just the two vowels, which is fewer than three tokens.
            ASSERT_GE(trace.size(), 3U) << v.tag << " " << name;
            std::string middle;
            // Joins everything between the first and last token, because a name may come back as
            // more than one token.
            for (std::size_t i = 1; i + 1 < trace.size(); ++i)
                middle += trace[i];
            const auto allophone = v.allophones.find(name);
            EXPECT_EQ(middle, allophone == v.allophones.end() ? name : allophone->second) << v.tag << " " << name;
        }
    }
}

TEST(EspeakVoice, WordBankTranscriptionsAreSpokenWithTheSoundsOfTheWord)
{
    std::ifstream file(std::string(QUENDAL_SOURCE_DIR) + "/resources/wordbank_de.json");
    // A file that cannot be opened reads as an empty string, which parse rejects with an
    // exception, so a wrong path fails the test.
    const auto bank = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(file), {}));
    int checked = 0;
    for (const auto &row : bank.at("words")) {
        // The size check must come first, as it guards the access to row[5]. Once 300 rows are
        // checked, the remaining ones are passed over.
        if (row.size() < 6 || !row[5].is_string() || checked >= 300)
            continue;
        const std::string word = row[0].get<std::string>();
        const std::string ipa = row[5].get<std::string>();
        const auto input = IpaPhonemes::espeakInput(ipa, "de");
        // These rows must be refused by the converter, and they do not count towards the 300.
        if (ipa.find('?') != std::string::npos) {
            EXPECT_FALSE(input.has_value()) << word << ": espeak-ng's unspelled sounds do not convert";
            continue;
        }
        ASSERT_TRUE(input.has_value()) << word << " " << ipa;
        // The left side reads phoneme input, the right side plain spelling; both are traced as
        // IPA. The trace drops stress marks, so only the sounds are compared.
        EXPECT_EQ(classes(espeakTrace(*input, "gmw/de", true, true), "de"), classes(espeakTrace(word, "gmw/de", false, true), "de"))
            << word << " " << ipa << " → " << *input;
        ++checked;
    }
    // Keeps the test from passing on a bank with too few usable rows.
    EXPECT_EQ(checked, 300);
}

TEST(EspeakVoice, LexiconPhonesAreSpokenWithTheSoundsOfTheWord)
{
    // The lexicon keeps phone classes without stress or length; spoken, they still give the
    // word's classes.
    std::ifstream file(std::string(QUENDAL_SOURCE_DIR) + "/resources/lexicon_de.json");
    const auto lexicon = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(file), {}));
    int checked = 0;
    // A JSON object iterates in key order here, so the sample is the same 300 words on every run
    // until the lexicon changes.
    for (const auto &[word, phones] : lexicon.at("words").items()) {
        // Counts each word visited, so the loan words skipped below use up part of the 300, unlike
        // in the word bank test.
        if (checked++ >= 300)
            break;
        // The phones are joined without separators, so espeakInput has to find the sound
        // boundaries itself: "ts", "aɪ", "t" arrives as "tsaɪt".
        std::string ipa;
        for (const auto &phone : phones)
            ipa += phone.get<std::string>();
        const auto input = IpaPhonemes::espeakInput(ipa, "de");
        ASSERT_TRUE(input.has_value()) << word << " " << ipa;
        const std::string spoken = classes(espeakTrace(word, "gmw/de", false, true), "de");
        // A loan word the voice reads in another language ("(en)beɪbi(de)") has sounds the
        // German phonemes only come near to; a sound espeak-ng has no IPA for ("??") cannot
        // be compared.
        if (spoken.find_first_of("(?") != std::string::npos)
            continue;
        EXPECT_EQ(classes(espeakTrace(*input, "gmw/de", true, true), "de"), spoken) << word << " " << ipa << " → " << *input;
    }
}

// Same comparison as for German, on a fixed list chosen by hand. The language selects both the
// phoneme table and the class folding, while the voice does the speaking, so the two must belong
// together in each row.
TEST(EspeakVoice, EnglishAndPersianTranscriptionsAreSpokenWithTheSoundsOfTheWord)
{
    struct Case {
        const char *word, *ipa, *voice, *language;
    };
    const Case cases[] = {
        {"think", "θˈɪŋk", "gmw/en-US", "en"},
        {"the weather", "ðə wˈɛðɚ", "gmw/en-US", "en"},
        {"house", "hˈaʊs", "gmw/en-US", "en"},
        {"boy", "bˈɔɪ", "gmw/en-US", "en"},
        {"judge", "dʒˈʌdʒ", "gmw/en-US", "en"},
        {"go", "ɡˈoʊ", "gmw/en-US", "en"},
        {"cat", "kˈæt", "gmw/en-US", "en"},
        {"قهوه", "qæhvˈe", "ira/fa", "fa"},
        {"خوب", "xˈub", "ira/fa", "fa"},
        {"ژاکت", "ʒɑkˈat", "ira/fa", "fa"},
        {"چای", "tʃɑj", "ira/fa", "fa"},
    };
    for (const Case &c : cases) {
        const auto input = IpaPhonemes::espeakInput(c.ipa, c.language);
        ASSERT_TRUE(input.has_value()) << c.ipa;
        EXPECT_EQ(classes(espeakTrace(*input, c.voice, true, true), c.language),
                  classes(espeakTrace(c.word, c.voice, false, true), c.language))
            << c.word << " " << c.ipa << " → " << *input;
    }
}
