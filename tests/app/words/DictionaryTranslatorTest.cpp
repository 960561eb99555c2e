// The dictionary translator on a small dictionary written like Debian's, on a damaged copy of it,
// and on the installed German–English dictionary.
#include <gtest/gtest.h>

#include <optional>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>

#include "DictionaryFixture.h"
#include "app/shell/SystemAudioDevices.h"
#include "app/words/DictionaryTranslator.h"
#include "core/dictionary/DictzipLayout.h"
#include "core/vocabulary/Vocabulary.h"
#include "core/vocabulary/VocabularyFile.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Base name shared by both dictionary files; writeDictionary appends ".index" and ".dict.dz" to
// it.
constexpr char kName[] = "freedict-deu-tur";

// Entries as FreeDict writes them, fillers between them: they spread over many short chunks.
std::vector<FixtureEntry> turkishEntries()
{
    // "haus" and "essen" stand here twice. writeDictionary sorts its index stably, so entries with
    // the same headword keep this order and the "[arch.]" sense of Haus comes before the plain
    // one.
    const std::vector<FixtureEntry> words{
        {"haus", "Haus /hˈaʊs/ <n>\n [arch.] yapı\n"},
        {"tisch", "Tisch /tˈɪʃ/ <m>\nmasa <n>, sehpa\n   Synonyms: {Tafel}\n"},
        {"haus", "Haus /hˈaʊs/ <n>\n1. ev 2.\n      \"ein Haus bauen\"  - ev yapmak\n"},
        {"essen", "Essen /ˈɛsən/ <n>\nyemek (Mahlzeit)\n"},
        {"essen", "essen /ˈɛsən/ <v>\n         Note: Speise\nyemek yemek\n"},
    };
    std::vector<FixtureEntry> entries;
    for (const FixtureEntry &word : words) {
        // A filler is a little over 30 bytes, so eight of them put about four 64-byte chunks
        // between two words. The number comes from entries.size() and keeps the headwords
        // distinct: 0 to 7, then 9 to 16, because the first word took place 8.
        for (int i = 0; i < 8; ++i) {
            const std::string filler = "füller" + std::to_string(entries.size());
            entries.push_back({filler, filler + "\nxxxxxxxxxxxxxxxxxxxxxx\n"});
        }
        entries.push_back(word);
    }
    return entries;
}

// Knows just Tisch and Haus with their plurals. "Tische" and "Häuser" can thus be led back to a
// base form, while "essen" has to be found without the vocabulary's help.
const char kVocabulary[] = R"({"languages": [], "worlds": [],
  "words": {"Tisch": {"a": "der", "p": "Tische", "s": "n", "r": 1}, "Haus": {"a": "das", "p": "Häuser", "s": "n", "r": 2}}})";

// Holds a temporary environment with the dictionary written into it, and turns the translator's
// callback replies into return values by running the event loop.
class Rig {
public:
    Rig()
    {
        folder = env.root() + QStringLiteral("/dictd");
        writeDictionary(folder, kName, turkishEntries());
    }

    DictionaryTranslator::Setup setup()
    {
        // The closure captures this Rig and hands out a pointer to its vocabulary, so the Rig must
        // outlive a translator made from this setup. The second argument is ignored: the forms
        // depend on the text alone.
        return {folder, [this](const QString &text, const QString &) { return lookupForms(text.toStdString(), &vocabulary); }};
    }

    // Waits for the one reply; records on which thread it came and whether it came before the
    // call returned.
    template <class Result, class Call> std::optional<Result> wait(Call call)
    {
        std::optional<Result> result;
        int replies = 0;
        // Set once call() has come back. A reply delivered from inside the call would still find
        // it false and fail the expectation in the callback.
        bool returned = false;
        call([&](Result value) {
            ++replies;
            result = value;
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread()) << "replies come on the UI thread";
            EXPECT_TRUE(returned) << "a reply never comes before the call returns";
        });
        returned = true;
        // After 5 seconds without a reply the wait gives up: the test fails and `result` stays
        // empty.
        EXPECT_TRUE(QTest::qWaitFor([&] { return replies > 0; }, 5000));
        // One more pass through the event loop gives a second, unwanted reply the chance to arrive
        // before the count is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(replies, 1);
        return result;
    }
    std::optional<Translator::Availability> availability(Translator &translator, const QString &from, const QString &to)
    {
        return wait<Translator::Availability>([&](auto reply) { translator.availability(from, to, reply); });
    }
    std::optional<QString> translate(Translator &translator, const QString &text, const QString &to = "tr")
    {
        // There are two layers of optional: the outer one is empty when no reply came, the inner
        // one when the translator found nothing. Both end up as nullopt here, since wait() has
        // already reported a missing reply.
        return wait<std::optional<QString>>([&](auto reply) { translator.translate(text, "de", to, reply); }).value_or(std::nullopt);
    }
    QStringList dictionaryLogLines() const { return env.logLines().filter(QStringLiteral("dictionary")); }

    TempAppEnvironment env;
    QString folder;
    Vocabulary vocabulary = VocabularyFile::read(kVocabulary);
};

} // namespace

TEST(DictionaryTranslator, APairIsInstalledWhereItsDictionaryIs)
{
    Rig rig;
    DictionaryTranslator translator(rig.setup());
    EXPECT_EQ(rig.availability(translator, "de", "tr"), Translator::Availability::installed);
    EXPECT_EQ(rig.availability(translator, "de", "en"), Translator::Availability::unsupported) << "not installed";
    EXPECT_EQ(rig.availability(translator, "de", "xx"), Translator::Availability::unsupported) << "unknown language";
    EXPECT_EQ(rig.availability(translator, "tr", "de"), Translator::Availability::unsupported) << "the other direction";
    // A pair without a dictionary is an ordinary answer, not an error, so it leaves no trace in
    // the log.
    EXPECT_TRUE(rig.dictionaryLogLines().isEmpty());
}

TEST(DictionaryTranslator, TakesTheFirstSenseOfTheWordItsLowerCaseOrItsBaseForm)
{
    Rig rig;
    DictionaryTranslator translator(rig.setup());
    // "Tische" is no headword, so the base form Tisch leads to the entry, and its line "masa <n>,
    // sehpa" is reduced to "masa". For "Haus" the first entry offers a sense labelled "[arch.]",
    // so the second entry's "1. ev 2." wins and becomes "ev".
    const struct {
        const char *typed;
        std::optional<QString> expected;
    } cases[] = {
        {"Tisch", "masa"},          // grammar and further translations cleaned off
        {" TISCH ", "masa"},        // lower-cased
        {"Tische", "masa"},         // a plural the vocabulary knows
        {"der Tisch", "masa"},      // the vocabulary strips the article
        {"Haus", "ev"},             // an unlabelled sense before a labelled one; numbers off
        {"Häuser", "ev"},
        {"essen", "yemek yemek"},   // the entry written as typed: the verb, past its note
        {"Essen", "yemek"},         // … or the noun, its parenthesised note off
        {"Spaten", std::nullopt},   // not in the dictionary
        {"", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rig.translate(translator, c.typed), c.expected) << c.typed;
    EXPECT_EQ(rig.translate(translator, "Tisch", "en"), std::nullopt) << "an unsupported pair";
}

TEST(DictionaryTranslator, ADamagedDictionaryLeavesItsPairUnsupportedWithOneLogLine)
{
    // In the text file the last 20 bytes include the 8-byte gzip trailer with checksum and length.
    // In the index they leave a last line that ends early.
    const auto cut = [](QByteArray bytes) { return bytes.left(bytes.size() - 20); };
    // Every chunk's deflate data garbled; header and length stay right.
    const auto garbled = [](QByteArray bytes) {
        // The intact header tells where the first chunk starts. The loop stops 8 bytes before the
        // end to spare the gzip trailer, so the damage does not show until a chunk is unpacked.
        const DictzipLayout layout = DictzipLayout::fromHeader(bytes.toStdString(), std::uint64_t(bytes.size()));
        for (qsizetype i = qsizetype(layout.chunks.front().start); i < bytes.size() - 8; ++i)
            bytes[i] = char(bytes[i] ^ 0x5a);
        return bytes;
    };
    // An empty `damage` means that the file is removed. In the row that points past the text, the
    // added digits raise the offsets: "B" stands for 1, and before a two-digit offset it adds 64 *
    // 64 = 4096, while the whole text is under 2000 bytes.
    const struct {
        const char *what;
        const char *file;
        std::function<QByteArray(QByteArray)> damage;
    } cases[] = {
        {"text cut short", ".dict.dz", cut},
        {"text not gzip", ".dict.dz", [](QByteArray) { return QByteArray("plain text\n"); }},
        {"text chunks garbled", ".dict.dz", garbled},
        {"index cut in its last line", ".index", cut},
        {"index empty", ".index", [](QByteArray) { return QByteArray(); }},
        {"index line pointing past the text", ".index",
         [](QByteArray bytes) { return bytes.replace("tisch\t", "tisch\t////").replace("haus\t", "haus\tB"); }},
        {"index line out of shape", ".index",
         [](QByteArray bytes) {
             // Six bytes past the start of "tisch" and its tab lies the first digit of the offset;
             // '=' is not among the digits base64Number writes.
             bytes[bytes.indexOf("tisch\t") + 6] = '=';
             return bytes;
         }},
        {"text missing", ".dict.dz", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh environment, so neither damage nor log lines carry over to the
        // next.
        Rig rig;
        QFile file(rig.folder + "/" + kName + c.file);
        if (c.damage) {
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray damaged = c.damage(file.readAll());
            file.close();
            ASSERT_TRUE(TempAppEnvironment::writeFileAt(file.fileName(), damaged));
        } else {
            ASSERT_TRUE(file.remove());
        }
        // Created after the damage is done, so this translator has not seen the intact files.
        DictionaryTranslator translator(rig.setup());
        // Damage that shows only on reading an entry fails that translation and then the pair.
        for (const char *word : {"Tisch", "Haus", "essen"})
            EXPECT_NE(rig.translate(translator, word), std::optional<QString>("masa"));
        EXPECT_EQ(rig.availability(translator, "de", "tr"), Translator::Availability::unsupported);
        EXPECT_EQ(rig.translate(translator, "Tisch"), std::nullopt);
        // Five calls have met the damaged dictionary by now, yet it is logged once.
        EXPECT_EQ(rig.dictionaryLogLines().size(), 1) << rig.dictionaryLogLines().join('\n').toStdString();
    }
}

TEST(DictionaryTranslator, InstalledGermanEnglishDictionary)
{
    const QString base = QLatin1String(DictionaryTranslator::kSystemFolder) + QLatin1String("/freedict-deu-eng");
    if (!QFileInfo::exists(base + ".index"))
        GTEST_SKIP() << "dict-freedict-deu-eng is not installed (tools/setup.sh installs it)";
    Rig rig;
    // An empty Setup brings neither the rig's folder nor its vocabulary, so the answers come from
    // the installed dictionary. The Rig still serves for waiting and for its log.
    DictionaryTranslator translator({});
    EXPECT_EQ(rig.availability(translator, "de", "en"), Translator::Availability::installed);
    EXPECT_EQ(rig.translate(translator, "Tisch", "en"), "table");
    EXPECT_EQ(rig.translate(translator, "Haus", "en"), "house");
    EXPECT_EQ(rig.translate(translator, "haus", "en"), "house");
    EXPECT_TRUE(rig.dictionaryLogLines().isEmpty());

    // The application's devices hand out this one.
    const auto system = SystemAudioDevices(rig.env.settings()).translator();
    EXPECT_EQ(rig.availability(*system, "de", "en"), Translator::Availability::installed);
    EXPECT_EQ(rig.translate(*system, "Tisch", "en"), "table");
}
