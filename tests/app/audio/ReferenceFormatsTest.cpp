/*
 * Checks how a reference pack is read: the spelling of lookup keys, the two JSON indexes, the
 * arithmetic that guards sample reads, and what a library keeps or replaces when it loads a
 * folder. The first tests call the decoding and range functions directly with values written out
 * in tables. The later ones build small packs with ReferencePack, write them into temporary
 * folders and load them into a LibraryRig. There the order of loads matters, because each load is
 * judged against what the previous one left behind: clips, speaker recordings, decoded samples and
 * credit rows.
 */
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/audio/ByteRange.h"
#include "support/FakeAudioOutput.h"
#include "app/audio/Pcm16.h"
#include "app/audio/ReferenceLibrary.h"
#include "app/audio/ReferenceRecords.h"
#include "app/foundation/time/VirtualTime.h"
#include "tests/app/audio/M4aFixture.h"
#include "tests/app/audio/ReferencePackFixture.h"

using namespace quendal;
using Json = nlohmann::json;

namespace {

// The library is built from the other two members, so they must stay declared above it; that order
// also keeps the clock alive until the library is gone.
struct LibraryRig {
    std::shared_ptr<FakeAudioOutput> output = std::make_shared<FakeAudioOutput>();
    VirtualTime time;
    ReferenceLibrary library{output, time};
};

// The smallest clip entry the decoder accepts: the optional "phones" and "stress" are left out.
// Tests copy it and add or spoil one key, so a result can be traced to that key.
Json clipEntry()
{
    return {{"word", "Haus"}, {"offset", 0}, {"bytes", 4}, {"author", "A"}, {"license", "L"}, {"url", "U"}};
}

} // namespace

TEST(ReferenceKey, NormalisesAsLookupsExpect)
{
    // Only letters and their accents survive, in lower case; digits, hyphens, dots, apostrophes
    // and blanks go. "3D" therefore becomes "d", and a word without letters gets the empty key.
    const std::pair<std::string, std::string> cases[] = {
        {"Äpfel", "äpfel"},
        {" E-Mail ", "email"},
        {"k.o.", "ko"},
        {"3D", "d"},
        {"geht's", "gehts"},
        {"Fußgänger-Zone", "fußgängerzone"},
        {"  Haus\n", "haus"},
        {"\u1E9E", "ß"},                       // capital sharp s
        {"Cafe\u0301!", "cafe\u0301"},         // the combining accent stays with its letter
        {"سلام ۳", "سلام"},                    // Persian letters stay, its digit goes
        {"12 - 3 🙂", ""},
        {"", ""},
    };
    for (const auto &[word, key] : cases)
        EXPECT_EQ(ReferenceLibrary::normalizedKey(word), key) << word;
}

TEST(ReferenceRecords, OptionalKeysMayBeMissingOrNullAndWrongTypesFailTheFile)
{
    // A key that is absent and a key that is null must decode alike, to an empty optional. The
    // third entry shows that the same keys are read when they hold values.
    Json bare = clipEntry();
    Json nulls = clipEntry();
    nulls["phones"] = nullptr;
    nulls["stress"] = nullptr;
    Json full = clipEntry();
    full["phones"] = Json::array({{{"c", "h"}, {"s", 0}, {"e", 0.05}}, {{"c", "aʊ"}, {"s", 0.05}, {"e", 0.2}}});
    full["stress"] = 1;

    for (const auto &entry : {bare, nulls}) {
        const auto table = decodeReferenceIndex(Json{{"clips", {{"haus", entry}}}}.dump());
        ASSERT_EQ(table.size(), 1u);
        EXPECT_FALSE(table.at("haus").phones);
        EXPECT_FALSE(table.at("haus").stress);
    }
    // The extra top-level "other" must be ignored, so an index may carry more than the decoder
    // knows.
    const auto table = decodeReferenceIndex(Json{{"clips", {{"haus", full}}}, {"other", 3}}.dump());
    const ReferenceClip &clip = table.at("haus");
    ASSERT_TRUE(clip.phones);
    EXPECT_EQ(clip.phones->at(1), (ReferencePhoneSpan{"aʊ", 0.05, 0.2}));
    EXPECT_EQ(clip.stress, 1);

    // The edited entry sits beside an intact "haus". A throw thus shows that one bad entry fails
    // the whole file instead of being skipped.
    const auto broken = [](auto edit) {
        Json entry = clipEntry();
        edit(entry);
        return Json{{"clips", {{"haus", clipEntry()}, {"baum", entry}}}}.dump();
    };
    // The first six spoil one entry each. The last two spoil the file itself, one by lacking
    // "clips" and the other by ending in mid-text, and they must surface as the same DecodeError.
    const std::string failing[] = {
        broken([](Json &e) { e["stress"] = "1"; }),
        broken([](Json &e) { e.erase("url"); }),
        broken([](Json &e) { e["offset"] = 1.5; }),
        broken([](Json &e) { e["bytes"] = "4"; }),
        broken([](Json &e) { e["phones"] = Json::array({{{"c", "b"}, {"s", 0}}}); }),
        broken([](Json &e) { e["phones"] = Json::array({{{"c", "b"}, {"s", "0"}, {"e", 1}}}); }),
        Json{{"voices", Json::object()}}.dump(),
        "{\"clips\": {",
    };
    for (const auto &text : failing)
        EXPECT_THROW(decodeReferenceIndex(text), json::DecodeError) << text;

    // Voice entries have six one-letter keys and no optional one among them: each is erased in
    // turn from a fresh copy, and each loss must fail the decoding.
    const Json voice = {{"w", "Haus"}, {"o", 0}, {"b", 10}, {"a", "A"}, {"l", "L"}, {"u", "U"}};
    EXPECT_EQ(decodeVoiceIndex(Json{{"clips", {{"haus", voice}}}}.dump()).at("haus").b, 10);
    for (const char *key : {"w", "o", "b", "a", "l", "u"}) {
        Json missing = voice;
        missing.erase(key);
        EXPECT_THROW(decodeVoiceIndex(Json{{"clips", {{"haus", missing}}}}.dump()), json::DecodeError) << key;
    }
}

TEST(ReferenceRecords, ClipLengthsAndRangesAreCheckedWithoutOverflow)
{
    ReferenceClip clip;
    // A sample takes two bytes and an odd last byte does not count, so 5 bytes give 2 samples. A
    // negative length gives 0 rather than a negative count.
    for (const auto &[bytes, samples] : std::vector<std::pair<std::int64_t, std::int64_t>>{{5, 2}, {4, 2}, {1, 0}, {0, 0}, {-6, 0}}) {
        clip.bytes = bytes;
        EXPECT_EQ(clip.sampleCount(), samples) << bytes;
    }

    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    struct Case {
        std::int64_t offset, length, size;
        bool fits;
    };
    // An empty range may sit exactly at the end (10, 0 in 10) but not beyond it. The kMax rows
    // have sums that do not fit in 64 bits: kMax - 1 plus 2 would overflow, so comparing offset +
    // length with the size is not enough.
    const Case bytes[] = {
        {0, 10, 10, true}, {4, 6, 10, true}, {10, 0, 10, true}, {4, 7, 10, false}, {11, 0, 10, false},
        {-1, 2, 10, false}, {2, -1, 10, false}, {kMax, kMax, 10, false}, {5, kMax, 10, false}, {kMax - 1, 2, kMax, false},
    };
    for (const auto &c : bytes)
        EXPECT_EQ(byteRangeFits(c.offset, c.length, c.size), c.fits) << c.offset << "+" << c.length << " in " << c.size;

    struct PcmCase {
        std::int64_t offset, first, count, size;
        bool fits;
    };
    // The offset and size are in bytes, first and count in samples. {2, 2, 2, 10} ends at 2 + 2·2
    // + 2·2 = 10 and just fits; a third sample would end at 12. An odd spare byte in the data does
    // no harm, as with size 11, and here doubling a sample number can overflow as well as adding.
    const PcmCase pcm[] = {
        {0, 0, 5, 10, true},  {0, 0, 5, 11, true}, {1, 0, 5, 10, false}, {2, 2, 2, 10, true}, {2, 2, 3, 10, false},
        {0, kMax / 2, kMax / 2, 10, false}, {0, 3, kMax, 10, false}, {kMax, 0, 0, 10, false}, {0, -1, 1, 10, false},
    };
    for (const auto &c : pcm)
        EXPECT_EQ(pcm16RangeFits(c.offset, c.first, c.count, c.size), c.fits)
            << c.offset << " " << c.first << "+" << c.count << " in " << c.size;

    // Samples are read only from a stretch that lies inside both the clip and the data.
    const QByteArray data = test::pcm16Bytes({0, 16384, -32768, 32767, 7});
    // The span only points into `data`, which must outlive it. Ten bytes are all five samples.
    const auto span = std::span<const std::byte>(reinterpret_cast<const std::byte *>(data.constData()), 10);
    // Two bytes in, the clip skips the first sample and its six bytes cover the next three.
    // Division by 32768 maps -32768 to exactly -1, while 32767 stays just below 1.
    clip.offset = 2;
    clip.bytes = 6;
    const auto samples = pcm16Samples(span, clip);
    ASSERT_TRUE(samples);
    EXPECT_EQ(*samples, (std::vector<float>{0.5f, -1.0f, 32767.0f / 32768.0f}));
    // Samples 2 and 3 would end at byte 2 + 4 + 4 = 10, still inside the data. Only the clip's own
    // length of three samples can refuse them.
    EXPECT_FALSE(pcm16Samples(span, clip, 2, 2)) << "past the clip";
    // Now the clip claims bytes 2 to 12 of a span that holds 10.
    clip.bytes = 10;
    EXPECT_FALSE(pcm16Samples(span, clip)) << "past the data";
    clip.offset = kMax - 1;
    clip.bytes = kMax;
    EXPECT_FALSE(pcm16Samples(span, clip, 1, 3));
}

TEST(ReferenceLibrary, EachHalfLoadsAllOrNothing)
{
    QTemporaryDir first, clipsOnly, voicesWithoutData, broken;
    test::ReferencePack pack;
    pack.addClip("haus", "Haus", test::pcm16Bytes(test::indexSamples(100)));
    pack.addVoice("haus", "Haus", test::encodeM4a(std::vector<float>(1600, 0.1f), 16000));
    pack.write(QDir(first.path()));

    test::ReferencePack other;
    other.addClip("baum", "Baum", test::pcm16Bytes(test::indexSamples(50)));
    other.addVoice("baum", "Baum", test::encodeM4a(std::vector<float>(1600, 0.1f), 16000));
    other.writeClips(QDir(clipsOnly.path()));
    // An index for "baum" without its voices.bin. If this half were taken over, "haus" would lose
    // its voice and "baum" would gain one.
    test::writeFile(QDir(voicesWithoutData.path()), "voices.json", test::jsonBytes({{"clips", other.voices}}));
    // The data file is present here, so only the undecodable index can keep this folder from being
    // loaded.
    test::writeFile(QDir(broken.path()), "references.json", "{\"clips\": {\"x\": {\"word\": 1}}}");
    test::writeFile(QDir(broken.path()), "references.bin", "abcd");

    LibraryRig rig;
    ReferenceLibrary &lib = rig.library;
    lib.load(first.path());
    ASSERT_TRUE(lib.clip("Haus"));
    ASSERT_TRUE(lib.voice("HAUS"));
    // Decoding fills the cache with one entry, which the later checks use to see whether a load
    // has emptied it.
    ASSERT_TRUE(lib.samples("haus"));
    EXPECT_EQ(lib.decoded().size(), 1u);

    // Only the clip half is there: clips replaced, speaker recordings and their cache untouched.
    lib.load(clipsOnly.path());
    EXPECT_FALSE(lib.clip("haus"));
    EXPECT_TRUE(lib.clip("Baum"));
    EXPECT_TRUE(lib.voice("haus"));
    EXPECT_EQ(lib.decoded().size(), 1u);

    // An index without its data changes nothing; nor does an index that does not decode.
    const auto voiceData = lib.voiceData();
    lib.load(voicesWithoutData.path());
    lib.load(broken.path());
    EXPECT_TRUE(lib.voice("haus"));
    EXPECT_FALSE(lib.voice("baum"));
    EXPECT_EQ(lib.voiceData(), voiceData);
    EXPECT_EQ(lib.decoded().size(), 1u);
    // This clip came from the second load. It shows that the broken references.json did not clear
    // the clip half.
    EXPECT_TRUE(lib.clip("baum"));

    // A missing folder changes nothing either.
    lib.load(first.path() + "/missing");
    EXPECT_TRUE(lib.clip("baum"));
}

TEST(ReferenceLibrary, LoadingTheSameFilesAgainNotifiesOnlyTheCacheWhenItHeldEntries)
{
    QTemporaryDir dir;
    test::ReferencePack pack;
    pack.addClip("haus", "Haus", test::pcm16Bytes(test::indexSamples(100)));
    pack.addVoice("haus", "Haus", test::encodeM4a(std::vector<float>(1600, 0.1f), 16000));
    pack.write(QDir(dir.path()));

    LibraryRig rig;
    ReferenceLibrary &lib = rig.library;
    lib.load(dir.path());
    // The spies are attached after the first load, so they count only what the repeated loads
    // emit.
    QSignalSpy voices(&lib, &ReferenceLibrary::voicesChanged), voiceData(&lib, &ReferenceLibrary::voiceDataChanged),
        clips(&lib, &ReferenceLibrary::clipsChanged), data(&lib, &ReferenceLibrary::dataChanged),
        decoded(&lib, &ReferenceLibrary::decodedChanged);
    lib.load(dir.path());
    EXPECT_EQ(voices.count() + voiceData.count() + clips.count() + data.count() + decoded.count(), 0);

    // Puts one recording into the cache, the only difference between the silent reload above and
    // the one below.
    ASSERT_TRUE(lib.samples("haus"));
    EXPECT_EQ(decoded.count(), 1);
    // The files are unchanged, yet the cache is dropped; its second signal is the only one this
    // load may send.
    lib.load(dir.path());
    EXPECT_EQ(decoded.count(), 2) << "the cache is emptied again";
    EXPECT_TRUE(lib.decoded().empty());
    EXPECT_EQ(voices.count() + voiceData.count() + clips.count() + data.count(), 0);
}

TEST(ReferenceLibrary, CreditsSortByWordIgnoringCaseInTheLocale)
{
    QTemporaryDir dir;
    test::ReferencePack pack;
    // Plain byte order would give "Apfel", "bahn", "zug", "Ärger". The list is chosen so that only
    // a locale-aware comparison puts "Ärger" second.
    for (const std::string word : {"bahn", "Apfel", "zug", "Ärger"}) {
        pack.addClip(ReferenceLibrary::normalizedKey(word), word, test::pcm16Bytes({1, 2}));
        // The voice data is a mere "x": credits come from the index, so the recording need not
        // decode.
        pack.addVoice(ReferenceLibrary::normalizedKey(word), word, "x");
    }
    pack.write(QDir(dir.path()));
    LibraryRig rig;
    rig.library.load(dir.path());

    const QLocale german(QLocale::German, QLocale::Germany);
    std::vector<std::string> clipWords, voiceWords;
    for (const auto &c : rig.library.clipCredits(german))
        clipWords.push_back(c.word);
    for (const auto &v : rig.library.voiceCredits(german))
        voiceWords.push_back(v.w);
    const std::vector<std::string> expected{"Apfel", "Ärger", "bahn", "zug"};
    EXPECT_EQ(clipWords, expected);
    EXPECT_EQ(voiceWords, expected);
    EXPECT_TRUE(LibraryRig().library.clipCredits(german).empty());
}

TEST(ReferenceLibrary, TheCreditListsFollowEachLoadRowByRow)
{
    const auto writePack = [](const QString &folder, const std::vector<std::string> &words) {
        test::ReferencePack pack;
        for (const std::string &word : words) {
            pack.addClip(ReferenceLibrary::normalizedKey(word), word, test::pcm16Bytes({1, 2}));
            pack.addVoice(ReferenceLibrary::normalizedKey(word), word, "x");
        }
        pack.write(QDir(folder));
    };
    QTemporaryDir first, second;
    writePack(first.path(), {"bahn", "Apfel"});
    writePack(second.path(), {"bahn", "Apfel", "zug"});
    LibraryRig rig;
    for (RecordListModel *model : {rig.library.clipCreditModel(), rig.library.voiceCreditModel()}) {
        const bool clips = model == rig.library.clipCreditModel();
        SCOPED_TRACE(clips ? "clips" : "voices");
        // The tester follows the model's signals through every load below and aborts the run if
        // they contradict its rows.
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        rig.library.load(first.path());
        ASSERT_EQ(model->rowCount(), 2);
        EXPECT_EQ(model->get(0).value("word"), "Apfel");
        // ReferencePack credits clips to "Ada" and voices to "Ben", which proves that each model
        // shows its own half.
        EXPECT_EQ(model->get(1).value("author"), clips ? "Ada" : "Ben");

        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        // "zug" sorts behind "Apfel" and "bahn", so the load must announce one insertion at row 2.
        // A model reset would also show the right words but is ruled out here.
        rig.library.load(second.path());
        ASSERT_EQ(inserted.count(), 1);
        EXPECT_EQ(inserted[0][1].toInt(), 2);
        EXPECT_EQ(model->get(2).value("word"), "zug");
        EXPECT_EQ(reset.count(), 0);
        // Going back to two words takes the row out while the tester is still attached, so
        // shrinking is covered too.
        rig.library.load(first.path());
    }
}
