/*
 * Pins the voice, key and level of sentence clips to known values and checks that a
 * SentenceDelegate calls back just once. The word decides the voice, voice and sentence together
 * give the clip key, and exampleSentenceClip combines both with a level. The keys have to agree
 * with those of the package builder, so a change in hashing or whitespace handling shows up here
 * as a different key.
 */
#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QString>
#include <gtest/gtest.h>

#include "app/audio/sentences/SentenceDelegate.h"
#include "app/audio/sentences/SentenceKeys.h"

using namespace quendal;

// Expected values computed independently (Python's hashlib) from the rules the package builder
// follows.
TEST(SentenceKeys, TheVoiceFollowsTheParityOfTheFirstDigestByte)
{
    struct Case {
        const char *text;
        const char *voice;
    };
    // An odd byte gives vulmo and an even one nerba: 0x35 is odd, 0x50 even.
    const Case cases[] = {
        {"Tisch", "vulmo"},  // 0x35
        {"Haus", "nerba"},   // 0x50
        {"gehen", "vulmo"},  // 0x83
        {"Kaffee", "nerba"}, // 0x8e
        {"schön", "nerba"},  // 0x1a, from the UTF-8 bytes
    };
    for (const auto &c : cases)
        EXPECT_EQ(sentenceVoice(QString::fromUtf8(c.text)), QLatin1String(c.voice)) << c.text;
}

TEST(SentenceKeys, ClipKeysIgnoreWhitespaceRunsButNotCase)
{
    EXPECT_EQ(sentenceClipKey("vulmo", "Ich trinke gern Kaffee."), "f4927e2f1cf912ef98b7");
    EXPECT_EQ(sentenceClipKey("nerba", "Ich trinke gern Kaffee."), "cb8d13ddb00b15ee8e89");
    EXPECT_EQ(sentenceClipKey("nerba", "Das Haus ist groß."), "ca77de0ccfbf3885953d");

    // Each run of whitespace counts as one space and the ends are trimmed. This covers Unicode
    // spaces too, such as the no-break, em and ideographic space in the last spelling.
    const QString spellings[] = {
        "Ich  trinke gern Kaffee.",
        "Ich\ttrinke gern Kaffee.",
        "Ich trinke gern Kaffee.\n",
        "  Ich trinke\r\ngern Kaffee. ",
        QString::fromUtf8("Ich\u00a0trinke\u2003gern\u3000Kaffee."),
    };
    for (const QString &text : spellings)
        EXPECT_EQ(sentenceClipKey("vulmo", text), "f4927e2f1cf912ef98b7") << text.toStdString();

    EXPECT_EQ(sentenceClipKey("vulmo", "ich trinke gern kaffee."), "434022c280f71df5e065");
    EXPECT_EQ(sentenceClipKey("vulmo", "Ich trinke gern Kaffee").size(), 20);
}

TEST(SentenceKeys, ExampleSentencesTakeTheEntryLevelOrTheOneOfItsRank)
{
    struct Case {
        int rank;
        std::optional<CEFRLevel> level;
        const char *expected;
    };
    // The ranks sit on both sides of each limit, and a limit belongs to the lower level: 1000 is
    // still A1, 1001 is A2. The last two cases show that an entry's own level overrides its rank,
    // so 20001 with a2 gives A2, not C1.
    const Case cases[] = {
        {1000, std::nullopt, "A1"},  {1001, std::nullopt, "A2"},  {3000, std::nullopt, "A2"},
        {3001, std::nullopt, "B1"},  {8000, std::nullopt, "B1"},  {8001, std::nullopt, "B2"},
        {20000, std::nullopt, "B2"}, {20001, std::nullopt, "C1"}, {20001, CEFRLevel::a2, "A2"},
        {5, CEFRLevel::c1, "C1"},
    };
    for (const auto &c : cases) {
        VocabEntry entry;
        entry.word = "Haus";
        entry.rank = c.rank;
        entry.level = c.level;
        entry.example = "Das Haus ist groß.";
        const auto clip = exampleSentenceClip("Haus", entry);
        ASSERT_TRUE(clip) << c.rank;
        EXPECT_EQ(clip->level, QLatin1String(c.expected)) << c.rank;
    }
}

TEST(SentenceKeys, TheWordChoosesTheVoiceOfItsExample)
{
    VocabEntry entry;
    entry.rank = 10;
    entry.example = "Der Tisch ist neu.";
    // "Tisch" is spoken by vulmo, whatever the sentence's own digest says.
    const auto clip = exampleSentenceClip("Tisch", entry);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->key, "2a810b01966c23ba01d4");
    EXPECT_EQ(clip->key, sentenceClipKey("vulmo", "Der Tisch ist neu."));

    // An entry without an example has no clip, even though the word alone would give a voice.
    entry.example.reset();
    EXPECT_FALSE(exampleSentenceClip("Tisch", entry));
}

// The first report runs the callback and later ones are dropped, whether they say finished or
// failed.
TEST(SentenceDelegate, SettlesExactlyOnceWhoeverComesFirst)
{
    int calls = 0;
    SentenceDelegate finished([&] { ++calls; });
    finished.didFinishPlaying(false);
    finished.finish();
    finished.decodeErrorDidOccur();
    EXPECT_EQ(calls, 1);

    int errors = 0;
    SentenceDelegate broken([&] { ++errors; });
    broken.decodeErrorDidOccur();
    broken.didFinishPlaying(true);
    EXPECT_EQ(errors, 1);
    // The later report of success does not clear the failure.
    EXPECT_TRUE(broken.failed());
}

TEST(SentenceDelegate, ReportsFromManyThreadsResumeOnce)
{
    // A race shows only now and then, so the contest is repeated with a fresh delegate and counter
    // each round.
    for (int round = 0; round < 50; ++round) {
        std::atomic<int> calls = 0;
        SentenceDelegate delegate([&] { ++calls; });
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&, t] {
                // Two threads report the end and two an error, so both kinds of report compete for
                // the one callback.
                if (t % 2 == 0)
                    delegate.finish();
                else
                    delegate.decodeErrorDidOccur();
            });
        // All threads must be done before the count is read and before the delegate and counter,
        // which they use by reference, go out of scope.
        for (auto &thread : threads)
            thread.join();
        EXPECT_EQ(calls.load(), 1);
    }
}
