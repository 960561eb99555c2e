// What the server makes of client input: frames, greetings reduced to safe values, and the
// message rate.
#include <gtest/gtest.h>

#include "app/foundation/time/VirtualTime.h"
#include "server/Greeting.h"
#include "server/RateLimit.h"
#include "server/SafeText.h"
#include "server/WireMessage.h"

namespace quendal::server {
namespace {

using namespace std::chrono_literals;

// Feeds raw client text through frame decoding, the greeting, text cleaning and the message rate,
// without a hub or a socket. A greeting is read from an already decoded frame, so its cases are
// valid frames whose values are odd. Decoding and greeting answer with an optional: a broken frame
// or an unusable token gives nothing at all, while another odd value is replaced by a default, cut
// or clamped. The rate limit reads a virtual clock, so its verdicts depend only on the calls and
// advances made here.
TEST(WireMessageTest, ReadsKeysByTheirJsonTypeOnly)
{
    // Each of these gives no message: an array, a numeric type, an object without "t", and an
    // object that is never closed.
    EXPECT_FALSE(WireMessage::decode("[]"));
    EXPECT_FALSE(WireMessage::decode("{\"t\":1}"));
    EXPECT_FALSE(WireMessage::decode("{\"x\":\"advance\"}"));
    EXPECT_FALSE(WireMessage::decode("{\"t\":\"advance\""));
    const auto m = WireMessage::decode(R"({"t":"advance","progress":3,"time":1.5,"big":1700000000123,"finished":"yes",
                                           "definition":{"id":"x"},"e":null})");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->type(), "advance");
    EXPECT_EQ(m->integer("progress"), 3);
    EXPECT_EQ(m->integer("big"), 1700000000123) << "thirteen digits without loss";
    EXPECT_FALSE(m->integer("time")) << "a fraction is no integer";
    // Nothing is converted: the text "yes" does not become true, and null does not become an empty
    // text.
    EXPECT_FALSE(m->boolean("finished"));
    EXPECT_FALSE(m->text("e"));
    EXPECT_EQ(m->object("definition")->value("id").toString(), "x");
    EXPECT_EQ(WireMessage::make("vote").set("yes", false).encode(), R"({"t":"vote","yes":false})");
}

TEST(GreetingTest, KeepsOnlySafeValuesWithTheDefaultsAClientExpects)
{
    // The decoded frame is dereferenced unchecked, so every text passed here must be an object
    // with a text "t".
    const auto decode = [](const char *json) { return Greeting::from(*WireMessage::decode(json)); };
    EXPECT_FALSE(decode(R"({"t":"search"})")) << "no token";
    EXPECT_FALSE(decode(R"({"t":"search","token":"   "})"));
    // An overlong token is refused, not cut like the name below: cutting could make two different
    // tokens equal.
    EXPECT_FALSE(decode(R"({"t":"search","token":"0123456789012345678901234567890123456789012345678901234567890123456789"})"));

    const auto plain = decode(R"({"t":"search","token":"t"})");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->lang, "de");
    EXPECT_EQ(plain->level, "A1");
    EXPECT_EQ(plain->mode, "mixed");
    EXPECT_EQ(plain->count, 10);
    // The default language adds no prefix to the key; another one goes in front, as in FA-B2
    // below.
    EXPECT_EQ(plain->statsKey(), "A1");

    const auto odd = decode(R"({"t":"create","token":"t","lang":"FA","level":"b2","mode":"flying","count":500,
                                "country":"deu","code":" ab12 ","build":"1234567890123456789\u0000",
                                "name":"\u202eA very long name that goes on and on"})");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->statsKey(), "FA-B2");
    EXPECT_EQ(odd->mode, "mixed");
    // A count that is too large is clamped to the upper bound; it does not fall back to the
    // default of 10.
    EXPECT_EQ(odd->count, 100);
    EXPECT_EQ(odd->country, "");
    EXPECT_EQ(odd->code, "AB12");
    EXPECT_EQ(odd->build, "1234567890123456");
    // The direction mark goes before the cut, so it uses up none of the 20 characters kept.
    EXPECT_EQ(odd->name, "A very long name tha");
    EXPECT_EQ(decode(R"({"t":"create","token":"t","country":"at","level":"<script>"})")->country, "AT");
    EXPECT_EQ(decode(R"({"t":"create","token":"t","level":"<script>"})")->level, "A1");
    // Only the levels and languages that exist make a stats key.
    const std::pair<const char *, const char *> levels[] = {{"c1", "C1"}, {"B2", "B2"}, {"C2", "A1"}, {"ZZ", "A1"},
                                                            {"A", "A1"},  {"A1A1", "A1"}};
    // "A" and "A1A1" show that the whole value has to match, not a part of it.
    for (const auto &[given, kept] : levels)
        EXPECT_EQ(decode(QStringLiteral(R"({"t":"search","token":"t","level":"%1"})").arg(given).toUtf8().constData())->level, kept)
            << given;
    EXPECT_EQ(decode(R"({"t":"search","token":"t","lang":"xx"})")->lang, "de");
    // A private room keeps every station count its picker offers (10 to 100).
    for (const int count : {10, 50, 100})
        EXPECT_EQ(decode(QStringLiteral(R"({"t":"create","token":"t","count":%1})").arg(count).toUtf8().constData())->count, count);
}

TEST(SafeTextTest, CutsByCodePointsAndKeepsEmojiSequencesWhole)
{
    // Woman, joiner and rocket are three code points but five UTF-16 units, so a limit counted in
    // QChars would split the sequence.
    EXPECT_EQ(safeText(QStringLiteral("👩‍🚀x"), 3), QStringLiteral("👩‍🚀")) << "the joiner counts, the sequence stays";
    EXPECT_EQ(safeText(QStringLiteral("a\nb\u200Bc"), 10), QStringLiteral("abc"));
    EXPECT_EQ(safeText(QStringLiteral("  🎉  "), 10), QStringLiteral("🎉"));
}

TEST(RateLimitTest, PassesTwentyASecondDropsMoreAndCallsSixtyAFlood)
{
    VirtualTime time;
    RateLimit limit(time, 20, 60);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(limit.admit(), RateLimit::Verdict::Pass) << i;
    EXPECT_EQ(limit.admit(), RateLimit::Verdict::Drop);
    time.advance(1s);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(limit.admit(), RateLimit::Verdict::Pass) << "a new second " << i;
    time.advance(500ms);
    // The 20 calls made half a second ago still count: 19 more make 39, and the checked call after
    // them is the 40th. Dropped calls count as well, so the next 19 reach 59.
    for (int i = 0; i < 19; ++i)
        limit.admit();
    EXPECT_EQ(limit.admit(), RateLimit::Verdict::Drop) << "the window slides: 40 in the last second";
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(limit.admit(), RateLimit::Verdict::Drop);
    EXPECT_EQ(limit.admit(), RateLimit::Verdict::Flood) << "the 60th";
}

} // namespace
} // namespace quendal::server
