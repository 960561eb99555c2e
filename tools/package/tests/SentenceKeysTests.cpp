#include <gtest/gtest.h>

#include "SentenceKeys.h"

namespace quendal::tools {
namespace {

// Digests worked out independently (Python's hashlib) from the rules the app looks clips up by.
TEST(SentenceKeys, clipKeysMatchTheAppsRule)
{
    struct Case {
        const char *voice;
        const char *text;
        const char *key;
    };
    const Case cases[] = {
        {"vulmo", "Hallo, ich bin Anna.", "f3a373cb7d62ee0b80fa"},
        {"nerba", "Hallo, ich bin Anna.", "da496680206d464fd9ac"},
        // Runs of white space of any kind (a tab, a no-break space) and the ends don't count.
        {"vulmo", "  Hallo,\tich  bin\u00a0Anna.\n", "f3a373cb7d62ee0b80fa"},
        // Letter case does.
        {"vulmo", "hallo, ich bin anna.", "8e23c9313307a8b08098"},
        {"nerba", "Guten Morgen, Frau Berger!", "16f4aba53a4243210cbb"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SentenceKeys::clipKey(c.voice, c.text), c.key) << c.voice << " " << c.text;
}

TEST(SentenceKeys, theWordChoosesTheVoiceByTheParityOfItsDigest)
{
    // SHA-256 first bytes: Hallo 0x75, Tisch 0x35 (odd); Guten Morgen 0xc8, Straße 0x58 (even).
    EXPECT_EQ(SentenceKeys::voiceFor("Hallo"), "vulmo");
    EXPECT_EQ(SentenceKeys::voiceFor("Tisch"), "vulmo");
    EXPECT_EQ(SentenceKeys::voiceFor("Guten Morgen"), "nerba");
    EXPECT_EQ(SentenceKeys::voiceFor("Straße"), "nerba");
}

TEST(SentenceKeys, anExampleIsKeyedByTheVoiceOfItsWordAndFiledUnderItsLevel)
{
    VocabEntry entry;
    entry.word = "Hallo";
    entry.example = "Guten Morgen, Frau Berger!";
    entry.rank = 2100;
    const auto clip = SentenceKeys::exampleClip("Hallo", entry);
    ASSERT_TRUE(clip);
    // The voice follows the word (vulmo), not the sentence (whose own voice would be nerba).
    EXPECT_EQ(clip->voice, "vulmo");
    EXPECT_EQ(clip->key, SentenceKeys::clipKey("vulmo", *entry.example));
    EXPECT_EQ(clip->level, "A2");

    entry.level = CEFRLevel::a1;
    EXPECT_EQ(SentenceKeys::exampleClip("Hallo", entry)->level, "A1");
    entry.example.reset();
    EXPECT_FALSE(SentenceKeys::exampleClip("Hallo", entry));
}

TEST(SentenceKeys, withoutALevelTheRankDecides)
{
    const std::pair<int, const char *> cases[] = {{1000, "A1"}, {1001, "A2"}, {3000, "A2"}, {3001, "B1"},
                                                  {8001, "B2"}, {20000, "B2"}, {20001, "C1"}};
    for (const auto &[rank, level] : cases) {
        VocabEntry entry;
        entry.rank = rank;
        EXPECT_EQ(SentenceKeys::levelOf(entry), level) << rank;
    }
}

} // namespace
} // namespace quendal::tools
