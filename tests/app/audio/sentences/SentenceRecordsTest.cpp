/*
 * Checks the index records of a sentence pack without touching any files: decoding the JSON text
 * and testing a clip's byte range against the size of the data. Decoding is all or nothing, so one
 * bad entry throws for the whole index.
 */
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "app/audio/sentences/SentenceRecords.h"

using namespace quendal;

TEST(SentenceRecords, IndexesDecodeStrictlyAndIgnoreUnknownKeys)
{
    // "version" and "text" are not part of the record and are skipped; the whole number 2 is
    // accepted for "d" and becomes 2.0.
    const auto index = decodeSentenceIndex(
        R"({"version": 3, "clips": {"a1b2": {"o": 12, "b": 340, "d": 2, "v": "nerba", "text": "Hallo."}}})", "sentences-A1.json");
    ASSERT_EQ(index.clips.size(), 1u);
    EXPECT_EQ(index.clips.at("a1b2"), (SentenceClip{12, 340, 2.0, "nerba"}));

    // Each text has one fault: a missing or mistyped field, a wrong container, or JSON that breaks
    // off.
    const char *broken[] = {
        R"({})",
        R"({"clips": []})",
        R"({"clips": {"k": {"b": 1, "d": 1, "v": "vulmo"}}})",
        R"({"clips": {"k": {"o": 0, "d": 1, "v": "vulmo"}}})",
        R"({"clips": {"k": {"o": 0, "b": 1, "v": "vulmo"}}})",
        R"({"clips": {"k": {"o": 0, "b": 1.5, "d": 1, "v": "vulmo"}}})",
        R"({"clips": {"k": {"o": "0", "b": 1, "d": 1, "v": "vulmo"}}})",
        R"({"clips": {"k": {"o": 0, "b": 1, "d": "1", "v": "vulmo"}}})",
        R"({"clips": {"k": {"o": 0, "b": 1, "d": 1, "v": 2}}})",
        R"({"clips": {"k": 1}})",
        R"({"clips": {)",
    };
    for (const char *text : broken)
        EXPECT_THROW(decodeSentenceIndex(text, "sentences-A1.json"), json::DecodeError) << text;
}

TEST(SentenceRecords, AClipFitsOnlyWhollyInsideTheData)
{
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    struct Case {
        std::int64_t o, b, size;
        bool fits;
    };
    // An empty range at the very end fits, 10 + 0 = 10, while 6 + 5 = 11 does not. With kMax the
    // sum overflows, so the check has to work without it.
    const Case cases[] = {
        {0, 10, 10, true},   {5, 5, 10, true},     {10, 0, 10, true}, {6, 5, 10, false},
        {-1, 2, 10, false},  {2, -1, 10, false},   {kMax, 1, 10, false}, {1, kMax, 10, false},
        {kMax, kMax, kMax, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ((SentenceClip{c.o, c.b, 1.0, "vulmo"}.fitsIn(c.size)), c.fits) << c.o << "+" << c.b << " in " << c.size;
}
