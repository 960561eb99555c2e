/*
 * Checks how a sentence library finds a clip by key and level in a folder of sentence packs, plays
 * it, and answers what became of the request. Each test builds a rig with its own temporary
 * folder, fake output and virtual time, writes pack files there and asks for a play. Sound moves
 * on when the test pulls frames from the fake output, and the answer arrives once pending
 * completions are delivered, so a test has to do both before it reads a future. The expected
 * outcomes, log lines, level sets and fallback count are compared exactly; clip lengths and
 * pitches are compared with margins.
 */
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/audio/sentences/SentenceLibrary.h"
#include "app/foundation/time/VirtualTime.h"
#include "support/FakeAudioOutput.h"
#include "support/QtPrinters.h"
#include "support/TempAppEnvironment.h"
#include "tests/app/audio/AudioTestSignals.h"
#include "tests/app/audio/M4aFixture.h"
#include "tests/app/audio/sentences/SentencePackFixture.h"

using namespace quendal;
using Outcome = SentencePlayOutcome;

namespace quendal {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of the
// outcome type; a failed EXPECT_EQ then shows the kind, the pack flag and the reason.
void PrintTo(const SentencePlayOutcome &o, std::ostream *os)
{
    // Indexed by the numeric value of the kind, so the order has to follow the enumerators; a new
    // kind needs a name here or the lookup runs past the array.
    const char *names[] = {"noClip", "playFailed", "played"};
    *os << names[static_cast<int>(o.kind)] << "(packLoaded " << o.packLoaded << ", \"" << o.reason.toStdString() << "\")";
}
} // namespace quendal

namespace {

// 8000 samples at 16 kHz, which is half a second of 440 Hz.
const QByteArray &toneClip()
{
    // Encoded on the first call and shared afterwards, so the many tests that need a valid clip
    // pay for one encoding.
    static const QByteArray clip = test::encodeM4a(test::sine(440, 8000), 16000);
    return clip;
}

// Member order matters: the output and the time are built before the library that receives them,
// and the library is destroyed before the temporary folder whose pack files it may still have
// mapped.
struct SentenceLibraryRig {
    quendal::testing::TempAppEnvironment env;
    QTemporaryDir packs;
    QDir dir{packs.path()};
    std::shared_ptr<FakeAudioOutput> output = std::make_shared<FakeAudioOutput>();
    VirtualTime time;
    SentenceLibrary library{output, time};
    int logStart = 0;

    // With `pointed` false the library has no folder set, which is the state before any call of
    // pointAt.
    explicit SentenceLibraryRig(bool pointed = true)
    {
        if (pointed)
            library.pointAt(packs.path());
    }

    // The log lines written since the last call.
    QStringList newLog()
    {
        const QStringList all = env.logLines();
        const QStringList fresh = all.mid(logStart);
        logStart = static_cast<int>(all.size());
        return fresh;
    }
    // Renders until the play's answer is there (at most `limit` frames).
    std::vector<float> await(QFuture<Outcome> &future, int limit = 200000)
    {
        // Completions are delivered after each chunk, since the future can finish only when they
        // run. The limit is checked between chunks, so the result may exceed it by up to 511
        // frames: the default 200000 is passed after 391 chunks, at 200192. A future that is
        // already finished pulls nothing and returns an empty vector.
        std::vector<float> played;
        while (!future.isFinished() && static_cast<int>(played.size()) < limit) {
            const auto chunk = output->pull(512);
            played.insert(played.end(), chunk.begin(), chunk.end());
            test::deliverCompletions();
        }
        return played;
    }
    Outcome play(const std::optional<QString> &key, const QString &level, float rate = 1.0f)
    {
        // Asking an unfinished future for its result would block, so a play that outlasts the
        // frame limit is turned into a failure that no test expects.
        auto future = library.playResult(key, level, rate);
        await(future);
        return future.isFinished() ? future.result() : Outcome::playFailed("never answered");
    }
};

// The clip with the coded audio of its "mdat" box overwritten: the file still opens.
QByteArray damagedM4a(QByteArray file)
{
    // An MPEG-4 box starts with a four-byte size followed by its four-byte type, so the box begins
    // four bytes before the name. A missing name gives -1 - 4 = -5, which the check below catches.
    const qsizetype box = file.indexOf("mdat") - 4;
    if (box < 0)
        throw std::runtime_error("no mdat box");
    // The step through unsigned char keeps bytes of 0x80 and above from being sign-extended, which
    // would spoil the size put together below.
    const auto byte = [&](qsizetype i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(file.at(i))); };
    // The size is big-endian and counts the eight header bytes: the bytes 00 00 01 02 mean 258, so
    // 250 bytes of audio follow the header.
    const std::uint32_t size = byte(box) << 24 | byte(box + 1) << 16 | byte(box + 2) << 8 | byte(box + 3);
    // Starting at +8 keeps the size and type intact, so the box structure still parses and the
    // fault shows up only in decoding. The second bound keeps a size larger than the file from
    // writing past its end.
    for (qsizetype i = box + 8; i < box + static_cast<qsizetype>(size) && i < file.size(); ++i)
        file[i] = static_cast<char>(0xff);
    return file;
}

double rms(const std::vector<float> &s)
{
    // Summed in double, so thousands of small squares don't lose precision; an empty vector gives
    // 0 instead of a division by zero.
    double sum = 0;
    for (float v : s)
        sum += static_cast<double>(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

} // namespace

TEST(SentenceLibrary, StatusLineListsLoadedMissingUnreadableAndFallbacks)
{
    SentenceLibraryRig rig;
    // With nothing asked for yet the level lists are empty, which leaves two spaces before each
    // separator.
    EXPECT_EQ(rig.library.statusLine(), QString::fromUtf8("loaded  · missing  · unreadable  · fallbacks 0"));

    test::SentencePackFiles().add("k1", toneClip()).write(rig.dir, "A1");
    // The index breaks off in the middle of the JSON while its data file exists, so the level
    // counts as unreadable rather than simply absent.
    test::writeFile(rig.dir, "sentences-C1.json", "{\"clips\": ");
    test::writeFile(rig.dir, "sentences-C1.bin", toneClip());

    EXPECT_EQ(rig.play("k1", "A1"), Outcome::played());
    EXPECT_EQ(rig.play("k2", "B2"), Outcome::noClip(false));
    EXPECT_EQ(rig.play("k3", "C1"), Outcome::noClip(false));
    EXPECT_EQ(rig.library.statusLine(), QString::fromUtf8("loaded A1 · missing B2 · unreadable C1 · fallbacks 2"));
    // An unreadable level is in missing() too, but the status line shows it under "unreadable"
    // alone: C1 is in this set and not in the "missing" part above.
    EXPECT_EQ(rig.library.missing(), (SentenceLibrary::Levels{"B2", "C1"}));
}

TEST(SentenceLibrary, APlayedClipSoundsWholeAndIsLoggedAsLoaded)
{
    SentenceLibraryRig rig;
    // The wanted clip comes second, so its offset is not zero. A play that ignored the offset
    // would give 220 Hz for 4000 frames and fail both the pitch and the length check.
    test::SentencePackFiles().add("other", test::encodeM4a(test::sine(220, 4000), 16000)).add("k1", toneClip()).write(rig.dir, "A1");
    QSignalSpy playing(&rig.library, &SentenceLibrary::isPlayingChanged);

    auto future = rig.library.playResult(QStringLiteral("k1"), "A1", 1.0f);
    // The playing state and the player are there as soon as the call returns, before any frame has
    // been pulled; only the answer has to wait for the sound.
    EXPECT_TRUE(rig.library.isPlaying());
    ASSERT_NE(rig.library.player(), nullptr);
    EXPECT_FALSE(future.isFinished());
    const auto played = rig.await(future);
    ASSERT_TRUE(future.isFinished());
    EXPECT_EQ(future.result(), Outcome::played());

    // Half a second of the 440 Hz tone: the second clip, not the first.
    std::size_t end = played.size();
    // Pulling goes on in chunks until the answer arrives, so silence follows the clip. Cutting
    // samples below 1e-4 from the end leaves the sounding length.
    while (end > 0 && std::abs(played[end - 1]) < 1e-4f)
        --end;
    EXPECT_NEAR(static_cast<double>(end), 8000, 600);
    // The window from 1000 to 7000 keeps clear of the clip's start and end, where the coding may
    // disturb the tone.
    EXPECT_NEAR(test::crossingsPerSecond(played, 1000, 7000), 440, 15);
    EXPECT_GT(rms(played), 0.2);

    EXPECT_FALSE(rig.library.isPlaying());
    // One change when the play starts and one when it ends; more would mean the state flickered in
    // between.
    EXPECT_EQ(playing.count(), 2);
    // The finished player and its watcher stay until the next stop.
    EXPECT_NE(rig.library.player(), nullptr);
    EXPECT_NE(rig.library.delegate(), nullptr);
    EXPECT_EQ(rig.newLog(), QStringList{"sentences A1: 2 clips loaded"});
    ASSERT_EQ(rig.library.packs().count("A1"), 1u);
    EXPECT_TRUE(rig.library.packs().at("A1").data->isMapped());
    EXPECT_EQ(rig.library.fallbacks(), 0);
}

TEST(SentenceLibrary, RequestsWithoutAClipFallBackToTheSystemVoice)
{
    // One request on a fresh rig: the files to write, whether a folder is set, the key asked for,
    // and the answer, log lines and level sets it must leave behind.
    struct Case {
        const char *name;
        std::function<void(const QDir &)> files;
        bool pointed;
        std::optional<QString> key;
        Outcome outcome;
        QStringList log;
        SentenceLibrary::Levels missing, unreadable;
    };
    const QString noClipLoaded = QString::fromUtf8("W voice: sentences: no clip k (A1, pack loaded) → system voice");
    const QString noClipMissing = QString::fromUtf8("W voice: sentences: no clip k (A1, pack missing) → system voice");
    // The returned function holds its own copy of the pack, since the builder passed in is a
    // temporary that is gone before the case runs.
    const auto writePack = [](test::SentencePackFiles files) {
        return [files](const QDir &dir) { files.write(dir, "A1"); };
    };
    // The data file decides whether a pack exists. Without it the level is just missing and no
    // error is logged; with data but no index the pack is unreadable, errno 2 being "no such
    // file". A request without a key answers with the pack flag true and logs nothing, and without
    // a folder no level is noted as missing. Keys are case-sensitive, so "K" does not serve "k".
    const std::vector<Case> cases = {
        {"no key", writePack(test::SentencePackFiles().add("k", toneClip())), true, std::nullopt, Outcome::noClip(true), {}, {}, {}},
        {"no folder", writePack(test::SentencePackFiles().add("k", toneClip())), false, "k", Outcome::noClip(false), {noClipMissing}, {}, {}},
        {"no files", [](const QDir &) {}, true, "k", Outcome::noClip(false), {noClipMissing}, {"A1"}, {}},
        {"index without data", [](const QDir &dir) { test::SentencePackFiles().add("k", toneClip()).writeIndex(dir, "A1"); },
         true, "k", Outcome::noClip(false), {noClipMissing}, {"A1"}, {}},
        {"data without index", [](const QDir &dir) { test::SentencePackFiles().add("k", toneClip()).writeData(dir, "A1"); },
         true, "k", Outcome::noClip(false), {"E voice: sentences-A1 unreadable: errno 2", noClipMissing}, {"A1"}, {"A1"}},
        {"offset with a fraction",
         [](const QDir &dir) {
             // The offset has to be a whole number. One wrong field makes the whole pack
             // unreadable, not just its clip.
             test::writeFile(dir, "sentences-A1.json", R"({"clips": {"k": {"o": 0.5, "b": 3, "d": 1, "v": "vulmo"}}})");
             test::writeFile(dir, "sentences-A1.bin", "abc");
         },
         true, "k", Outcome::noClip(false), {"E voice: sentences-A1 unreadable: exception 0", noClipMissing}, {"A1"}, {"A1"}},
        {"no voice",
         [](const QDir &dir) {
             test::writeFile(dir, "sentences-A1.json", R"({"clips": {"k": {"o": 0, "b": 3, "d": 1}}})");
             test::writeFile(dir, "sentences-A1.bin", "abc");
         },
         true, "k", Outcome::noClip(false), {"E voice: sentences-A1 unreadable: exception 0", noClipMissing}, {"A1"}, {"A1"}},
        {"no clips", writePack(test::SentencePackFiles()), true, "k", Outcome::noClip(true),
         {"sentences A1: 0 clips loaded", noClipLoaded}, {}, {}},
        {"other key", writePack(test::SentencePackFiles().add("K", toneClip())), true, "k", Outcome::noClip(true),
         {"sentences A1: 1 clips loaded", noClipLoaded}, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SentenceLibraryRig rig(c.pointed);
        c.files(rig.dir);
        // Moves the log mark past anything written during setup, so the comparison below sees the
        // request's own lines.
        rig.newLog();
        // Watches for a changed player: a request that falls back must not create or drop one.
        QSignalSpy stops(&rig.library, &SentenceLibrary::playerChanged);
        EXPECT_EQ(rig.play(c.key, "A1"), c.outcome);
        EXPECT_EQ(rig.newLog(), c.log);
        EXPECT_EQ(rig.library.fallbacks(), 1);
        EXPECT_EQ(rig.library.missing(), c.missing);
        EXPECT_EQ(rig.library.unreadable(), c.unreadable);
        EXPECT_EQ(stops.count(), 0);
        EXPECT_FALSE(rig.library.isPlaying());
        // Without a key the pack is not even loaded, although valid files for the level are in the
        // folder.
        if (!c.key) {
            EXPECT_TRUE(rig.library.packs().empty());
        }
    }
}

TEST(SentenceLibrary, EntriesOutsideTheDataAreRefusedAndReportedOncePerPack)
{
    SentenceLibraryRig rig;
    // Adding any positive length to this offset overflows 64 bits, so the range check can't rely
    // on the plain sum.
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    test::SentencePackFiles files;
    files.add("good", toneClip());
    // The first two ranges end inside the data, at 4 - 4 = 0 and -1 + 4 = 3, so checking the end
    // alone would let them through; the signs have to be checked as well. The last two have sums
    // that don't fit in 64 bits.
    files.entry("negative length", 4, -4)
        .entry("negative offset", -1, 4)
        .entry("past the end", 10, std::int64_t(1) << 40)
        .entry("offset overflow", kMax, 2)
        .entry("length overflow", 2, kMax);
    files.write(rig.dir, "A1");

    EXPECT_EQ(rig.play(QStringLiteral("good"), "A1"), Outcome::played());
    // The index count includes the refused entries, 1 good + 5 bad = 6. Refusing them does not
    // make the pack unreadable, so the good clip still plays.
    EXPECT_EQ(rig.newLog(), (QStringList{"sentences A1: 6 clips loaded", "W voice: sentences-A1: 5 clips outside the data refused"}));
    // A refused clip is answered like an unknown key of a loaded pack, and the warning about the
    // pack is not repeated.
    for (const char *key : {"negative length", "negative offset", "past the end", "offset overflow", "length overflow"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(rig.play(QString::fromLatin1(key), "A1"), Outcome::noClip(true));
        EXPECT_EQ(rig.newLog(), QStringList{QString::fromUtf8("W voice: sentences: no clip %1 (A1, pack loaded) → system voice").arg(key)});
    }
    // A new pack of the level is checked, and reported, again.
    files.add("more", toneClip()).write(rig.dir, "A1");
    // The second clip made the data file longer, and that change of size is what triggers the new
    // load.
    EXPECT_EQ(rig.play(QStringLiteral("more"), "A1"), Outcome::played());
    EXPECT_EQ(rig.newLog(), (QStringList{"sentences A1: 7 clips loaded", "W voice: sentences-A1: 5 clips outside the data refused"}));
}

TEST(SentenceLibrary, APackIsReloadedOnlyWhenItsDataFileChangesSize)
{
    SentenceLibraryRig rig;
    test::SentencePackFiles files;
    files.add("k1", toneClip()).write(rig.dir, "A1");
    EXPECT_EQ(rig.play(QStringLiteral("k1"), "A1"), Outcome::played());
    EXPECT_EQ(rig.play(QStringLiteral("k1"), "A1"), Outcome::played());
    // The second play reuses the loaded pack, so there is one load line for two plays.
    EXPECT_EQ(rig.newLog(), QStringList{"sentences A1: 1 clips loaded"});

    // A new index over data of the same size goes unnoticed.
    test::SentencePackFiles renamed;
    // The same single clip under another key: the index on disk changes but the data keeps its
    // length, so the library goes on using the old index, which has no k2.
    renamed.add("k2", toneClip()).write(rig.dir, "A1");
    EXPECT_EQ(rig.play(QStringLiteral("k2"), "A1"), Outcome::noClip(true));

    // The earlier files with a second clip appended, so the data grows and the pack is loaded
    // again, now with both keys.
    files.add("k2", test::encodeM4a(test::sine(330, 4000), 16000)).write(rig.dir, "A1");
    EXPECT_EQ(rig.play(QStringLiteral("k2"), "A1"), Outcome::played());
    EXPECT_EQ(rig.newLog().last(), "sentences A1: 2 clips loaded");

    // A data file that has gone makes the level missing; the pack loaded before stays.
    ASSERT_TRUE(QFile::remove(rig.dir.filePath("sentences-A1.bin")));
    // k1 is still in the loaded pack, yet it is not played: the data file is looked for on each
    // request. The level therefore shows up as loaded and missing at once.
    EXPECT_EQ(rig.play(QStringLiteral("k1"), "A1"), Outcome::noClip(false));
    EXPECT_EQ(rig.library.packs().count("A1"), 1u);
    EXPECT_EQ(rig.library.statusLine(), QString::fromUtf8("loaded A1 · missing A1 · unreadable  · fallbacks 2"));
}

TEST(SentenceLibrary, AnUnreadablePackIsLoggedOnceUntilItHasLoaded)
{
    SentenceLibraryRig rig;
    // Valid JSON, but an array instead of an object with clips, so decoding fails where parsing
    // succeeds.
    test::writeFile(rig.dir, "sentences-B1.json", "[]");
    test::writeFile(rig.dir, "sentences-B1.bin", toneClip());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rig.play(QStringLiteral("k"), "B1"), Outcome::noClip(false));
    const QString noClip = QString::fromUtf8("W voice: sentences: no clip k (B1, pack missing) → system voice");
    // The error is logged for the first attempt alone, while each of the three requests logs its
    // own fallback.
    EXPECT_EQ(rig.newLog(), (QStringList{"E voice: sentences-B1 unreadable: exception 0", noClip, noClip, noClip}));

    // The data file keeps the same bytes as before and only the index is repaired, so a level that
    // failed to load is tried again even though its data size has not changed.
    test::SentencePackFiles().add("k", toneClip()).write(rig.dir, "B1");
    EXPECT_EQ(rig.play(QStringLiteral("k"), "B1"), Outcome::played());
    EXPECT_TRUE(rig.library.unreadable().empty());
    EXPECT_TRUE(rig.library.missing().empty());

    // The one-byte data file differs in size from the loaded one, which forces a reload, and the
    // index has no clips, so that reload fails.
    test::writeFile(rig.dir, "sentences-B1.json", "{}");
    test::writeFile(rig.dir, "sentences-B1.bin", "x");
    EXPECT_EQ(rig.play(QStringLiteral("k"), "B1"), Outcome::noClip(false));
    // The successful load cleared the unreadable mark, so the new failure is logged again. The
    // pack loaded before stays in the status line beside it.
    EXPECT_EQ(rig.newLog(), (QStringList{"sentences B1: 1 clips loaded", "E voice: sentences-B1 unreadable: exception 0", noClip}));
    EXPECT_EQ(rig.library.statusLine(), QString::fromUtf8("loaded B1 · missing  · unreadable B1 · fallbacks 4"));
}

TEST(SentenceLibrary, StoppingOrReplacingAPlayAnswersItPlayed)
{
    SentenceLibraryRig rig;
    // The long clip lasts two seconds, 32000 samples, so it can't run out during the steps below;
    // the short one lasts half a second.
    test::SentencePackFiles()
        .add("long", test::encodeM4a(test::sine(440, 32000), 16000))
        .add("short", toneClip())
        .write(rig.dir, "A1");

    auto stopped = rig.library.playResult(QStringLiteral("long"), "A1", 1.0f);
    // A quarter of a second of sound, enough to be in the middle of the clip when it is stopped.
    rig.output->pull(4000);
    test::deliverCompletions();
    ASSERT_FALSE(stopped.isFinished());
    rig.library.stop();
    // stop() clears the state before it returns; the future is checked only after the completions
    // have been delivered.
    EXPECT_FALSE(rig.library.isPlaying());
    EXPECT_EQ(rig.library.player(), nullptr);
    EXPECT_EQ(rig.library.delegate(), nullptr);
    test::deliverCompletions();
    ASSERT_TRUE(stopped.isFinished());
    EXPECT_EQ(stopped.result(), Outcome::played());

    auto first = rig.library.playResult(QStringLiteral("long"), "A1", 1.0f);
    // Starts before a single frame of the first play has been pulled. The replaced play is still
    // answered as played, so its caller does not speak the sentence again with the system voice.
    auto second = rig.library.playResult(QStringLiteral("short"), "A1", 1.0f);
    test::deliverCompletions();
    ASSERT_TRUE(first.isFinished());
    EXPECT_EQ(first.result(), Outcome::played());
    EXPECT_TRUE(rig.library.isPlaying());
    EXPECT_FALSE(second.isFinished());

    // A request without a clip leaves the sentence playing.
    AudioPlayer *const playing = rig.library.player();
    // The lookup comes before the running player is touched, so a miss answers at once and the
    // same player carries on.
    auto third = rig.library.playResult(QStringLiteral("none"), "A1", 1.0f);
    test::deliverCompletions();
    EXPECT_EQ(third.result(), Outcome::noClip(true));
    EXPECT_EQ(rig.library.player(), playing);
    EXPECT_TRUE(rig.library.isPlaying());

    const auto played = rig.await(second);
    ASSERT_TRUE(second.isFinished());
    EXPECT_EQ(second.result(), Outcome::played());
    // The short clip takes about 8000 frames; had the long one gone on, the count would be near
    // 32000.
    EXPECT_LT(played.size(), 12000u);
    EXPECT_FALSE(rig.library.isPlaying());
}

TEST(SentenceLibrary, APlayStillRunningWhenTheLibraryGoesIsAnsweredPlayed)
{
    SentenceLibraryRig rig;
    test::SentencePackFiles().add("k", toneClip()).write(rig.dir, "A1");
    // A second library on the same output, held by pointer so that it can be destroyed while its
    // future is still waiting; the rig's own library lives until the end of the test.
    auto library = std::make_unique<SentenceLibrary>(rig.output, rig.time);
    library->pointAt(rig.packs.path());
    auto future = library->playResult(QStringLiteral("k"), "A1", 1.0f);
    // No frame has been pulled yet, so the answer can't come from the clip ending; it has to come
    // from the destruction.
    library.reset();
    test::deliverCompletions();
    ASSERT_TRUE(future.isFinished());
    EXPECT_EQ(future.result(), Outcome::played());
}

TEST(SentenceLibrary, TheRateChangesTheSpeed)
{
    struct Case {
        float rate;
        double frames;
    };
    // The expected length is 8000 divided by the rate. With 20% either way the ranges are 6400 to
    // 9600, 12800 to 19200 and 3200 to 4800, which don't overlap, so an ignored rate would fail.
    for (const Case c : {Case{1.0f, 8000}, Case{0.5f, 16000}, Case{2.0f, 4000}}) {
        SCOPED_TRACE(c.rate);
        SentenceLibraryRig rig;
        test::SentencePackFiles().add("k", toneClip()).write(rig.dir, "A1");
        auto future = rig.library.playResult(QStringLiteral("k"), "A1", c.rate);
        ASSERT_NE(rig.library.player(), nullptr);
        EXPECT_EQ(rig.library.player()->rate(), c.rate);
        const auto played = rig.await(future);
        std::size_t end = played.size();
        while (end > 0 && std::abs(played[end - 1]) < 1e-4f)
            --end;
        // The stretcher's tail is cut at the end of the input, so the lengths are approximate.
        EXPECT_NEAR(static_cast<double>(end), c.frames, c.frames * 0.2);
        EXPECT_EQ(future.result(), Outcome::played());
    }
}

TEST(SentenceLibrary, ClipsThatDoNotPlayAnswerPlayFailed)
{
    // The three cases fail at different stages: opening the clip, starting the output, and
    // decoding frames once playback runs.
    struct Case {
        const char *name;
        QByteArray clip;
        bool outputRefuses;
        Outcome outcome;
        QString log;
    };
    const Case cases[] = {
        {"not audio", "no MPEG-4 file at all", false, Outcome::playFailed("exception 0"), "E voice: sentences: play failed exception 0"},
        {"output refuses", toneClip(), true, Outcome::playFailed("player.play() false"), "E voice: sentences: player did not start (A1)"},
        {"damaged frames", damagedM4a(toneClip()), false, Outcome::playFailed("decode error"), "E voice: sentences: decode error (A1)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SentenceLibraryRig rig;
        rig.output->refuses = c.outputRefuses;
        test::SentencePackFiles().add("k", c.clip).write(rig.dir, "A1");
        EXPECT_EQ(rig.play(QStringLiteral("k"), "A1"), c.outcome);
        // The pack itself loads in each case, because loading checks the index and the ranges but
        // not the contents of a clip.
        EXPECT_EQ(rig.newLog(), (QStringList{"sentences A1: 1 clips loaded", c.log}));
        EXPECT_FALSE(rig.library.isPlaying());
        // A failed play is not counted as a fallback; that number grows only when there is no clip
        // to play.
        EXPECT_EQ(rig.library.fallbacks(), 0);
    }
}

TEST(SentenceLibrary, PointingAtAFolderForgetsPacksAndMissingLevelsOnly)
{
    SentenceLibraryRig rig;
    test::SentencePackFiles().add("k", toneClip()).write(rig.dir, "A1");
    test::writeFile(rig.dir, "sentences-C1.json", "{");
    test::writeFile(rig.dir, "sentences-C1.bin", "x");
    // The answers don't matter here; the three requests leave one loaded, one missing and one
    // unreadable level behind.
    rig.play(QStringLiteral("k"), "A1");
    rig.play(QStringLiteral("k"), "B2");
    rig.play(QStringLiteral("k"), "C1");

    QTemporaryDir other;
    QSignalSpy folder(&rig.library, &SentenceLibrary::folderChanged);
    rig.library.pointAt(other.path());
    EXPECT_EQ(folder.count(), 1);
    EXPECT_EQ(rig.library.folder(), other.path());
    EXPECT_TRUE(rig.library.packs().empty());
    EXPECT_TRUE(rig.library.missing().empty());
    // The unreadable mark and the fallback count outlive the change of folder. The count is 2,
    // from B2 and C1.
    EXPECT_EQ(rig.library.unreadable(), SentenceLibrary::Levels{"C1"});
    EXPECT_EQ(rig.library.statusLine(), QString::fromUtf8("loaded  · missing  · unreadable C1 · fallbacks 2"));
    // Pointing at the folder already in use changes nothing, so no second signal is sent.
    rig.library.pointAt(other.path());
    EXPECT_EQ(folder.count(), 1);
}

TEST(SentenceLibrary, ALevelNamesAFileInsideTheFolderOnly)
{
    SentenceLibraryRig rig;
    rig.dir.mkpath("sub");
    // Put after the "sentences-" prefix, the level below gives the path
    // sentences-x/../sub/sentences-A1. It can be resolved only if sentences-x exists, so without
    // this folder the test would pass merely because the file was not found.
    rig.dir.mkpath("sentences-x");
    test::SentencePackFiles().add("k", toneClip()).write(QDir(rig.dir.filePath("sub")), "A1");
    // A valid pack with the key lies at that path, so the answer shows that the level was turned
    // down and not that the clip was absent.
    EXPECT_EQ(rig.play(QStringLiteral("k"), "x/../sub/sentences-A1"), Outcome::noClip(false));
    EXPECT_TRUE(rig.library.packs().empty());
}
