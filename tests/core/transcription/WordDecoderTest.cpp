#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "core/transcription/WordDecoder.h"

using namespace quendal;
using namespace quendal::transcription;

namespace {

// Classes a, b, c, d. A frame written "a" gives a 0.9 and shares 0.1 among the rest; "_" is
// the blank; "b|c" is a frame that cannot tell b from c.
constexpr int kClasses = 4;

Emissions frames(const std::string &script)
{
    Emissions out;
    std::istringstream in(script);
    for (std::string frame; in >> frame;) {
        std::vector<double> p(kClasses + 1, 0.0);
        std::vector<int> hot;
        for (std::size_t i = 0; i < frame.size(); i += 2)
            hot.push_back(frame[i] == '_' ? kClasses : frame[i] - 'a');
        for (int h : hot)
            p[static_cast<std::size_t>(h)] = 0.9 / static_cast<double>(hot.size());
        for (double &v : p)
            if (v == 0)
                v = 0.1 / static_cast<double>(p.size() - hot.size());
        std::vector<float> row;
        for (int c = 0; c < kClasses; ++c)
            row.push_back(static_cast<float>(std::log(p[static_cast<std::size_t>(c)])));
        out.classLogProbs.push_back(row);
        out.blankLogProb.push_back(static_cast<float>(std::log(p[kClasses])));
    }
    return out;
}

std::vector<int> spell(const std::string &letters)
{
    std::vector<int> out;
    for (char c : letters)
        out.push_back(c - 'a');
    return out;
}

DecoderVocabulary vocabulary(const std::vector<std::pair<std::string, double>> &words)
{
    DecoderVocabulary out;
    for (const auto &[text, prior] : words)
        out.words.push_back({text, spell(text), prior});
    return out;
}

std::vector<std::string> texts(const std::vector<DecodedWord> &words)
{
    std::vector<std::string> out;
    for (const DecodedWord &w : words)
        out.push_back(w.text);
    return out;
}

using Texts = std::vector<std::string>;

} // namespace

TEST(WordDecoder, FindsTheWordsAndWhenTheyWereSaid)
{
    const WordDecoder decoder(vocabulary({{"ab", -1}, {"ba", -1}, {"abc", -1}, {"cd", -1}}), kClasses);
    const std::vector<DecodedWord> words = decoder.decode(frames("_ _ a a b _ _ b b a _ c d d _"));
    ASSERT_EQ(texts(words), (Texts{"ab", "ba", "cd"}));
    EXPECT_EQ(words[0].startFrame, 2);
    EXPECT_EQ(words[0].endFrame, 4);
    EXPECT_DOUBLE_EQ(words[0].start(), 0.04);
    EXPECT_DOUBLE_EQ(words[0].end(), 0.10);
    EXPECT_EQ(words[1].startFrame, 7);
    EXPECT_EQ(words[1].endFrame, 9);
    EXPECT_EQ(words[2].startFrame, 11);
    EXPECT_EQ(words[2].endFrame, 13);
    EXPECT_EQ(words[2].word, 3);

    // A take cut off inside a word keeps the words before it.
    DecoderOptions fewerWords;
    fewerWords.insertionPenalty = -2.0;
    const WordDecoder strict(decoder.vocabulary(), kClasses, fewerWords);
    EXPECT_EQ(texts(strict.decode(frames("a a b _ b"))), (Texts{"ab"}));
}

TEST(WordDecoder, RepeatedPhonesFollowTheBlankRule)
{
    // Without a blank between them, two frames of a are one a; with one they are two.
    DecoderOptions fewerWords;
    fewerWords.insertionPenalty = -2.0;
    const WordDecoder decoder(vocabulary({{"a", -1}, {"aa", -1}, {"b", -1}}), kClasses, fewerWords);
    const struct {
        const char *frames;
        Texts words;
    } cases[] = {
        {"a a a", {"a"}},
        {"a _ a", {"aa"}},    // one word beats two: the insertion penalty
        {"a a b", {"a", "b"}},
        {"_ _ _", {}},        // silence only
    };
    for (const auto &c : cases)
        EXPECT_EQ(texts(decoder.decode(frames(c.frames))), c.words) << c.frames;
}

TEST(WordDecoder, TheInsertionPenaltyAndThePriorWeighWordsAgainstEachOther)
{
    const DecoderVocabulary words = vocabulary({{"a", -1}, {"aa", -1}});
    DecoderOptions options;
    options.priorWeight = 1.0;
    options.insertionPenalty = 5.0;
    EXPECT_EQ(texts(WordDecoder(words, kClasses, options).decode(frames("a _ a"))), (Texts{"a", "a"}));
    options.insertionPenalty = -2.0;
    EXPECT_EQ(texts(WordDecoder(words, kClasses, options).decode(frames("a _ a"))), (Texts{"aa"}));

    // Frames that cannot tell b from c: the likelier word wins, either way round.
    EXPECT_EQ(texts(WordDecoder(vocabulary({{"ab", -1}, {"ac", -6}}), kClasses).decode(frames("a b|c"))),
              (Texts{"ab"}));
    EXPECT_EQ(texts(WordDecoder(vocabulary({{"ab", -6}, {"ac", -1}}), kClasses).decode(frames("a b|c"))),
              (Texts{"ac"}));
    // Homophones: the likelier spelling.
    DecoderVocabulary homophones = vocabulary({{"ab", -5}, {"ab", -1}});
    homophones.words[1].text = "AB";
    EXPECT_EQ(texts(WordDecoder(homophones, kClasses).decode(frames("a b"))), (Texts{"AB"}));
}

TEST(WordDecoder, AWordSharingThePreviousWordsLastPhoneNeedsABlank)
{
    const WordDecoder decoder(vocabulary({{"ab", -1}, {"ba", -1}, {"b", -1}, {"aba", -1}}), kClasses);
    // "ab" then "ba" needs a blank between the two b's; without one the b's are one.
    EXPECT_EQ(texts(decoder.decode(frames("a b _ b a"))), (Texts{"ab", "ba"}));
    EXPECT_EQ(texts(decoder.decode(frames("a b b a"))), (Texts{"aba"}));
}

TEST(WordDecoder, AnswersNothingForWhatItCannotRead)
{
    const WordDecoder decoder(vocabulary({{"ab", -1}}), kClasses);
    EXPECT_TRUE(decoder.decode(Emissions{}).empty());
    Emissions narrow = frames("a b");
    narrow.classLogProbs[1].resize(2);
    EXPECT_TRUE(decoder.decode(narrow).empty());

    // Words with classes beyond the model's or no phones are left out of the tree.
    DecoderVocabulary odd = vocabulary({{"ab", -1}});
    odd.words.push_back({"far", {7}, -1});
    odd.words.push_back({"empty", {}, -1});
    const WordDecoder pruned(odd, kClasses);
    EXPECT_EQ(pruned.nodeCount(), 3);
    EXPECT_EQ(texts(pruned.decode(frames("a b"))), (Texts{"ab"}));
    EXPECT_TRUE(WordDecoder(DecoderVocabulary{}, kClasses).decode(frames("a b")).empty());
}

TEST(WordDecoder, ANarrowBeamStillKeepsAClearPath)
{
    DecoderOptions narrow;
    narrow.beam = 3.0;
    narrow.maxActive = 4;
    const WordDecoder decoder(vocabulary({{"ab", -1}, {"ac", -1}, {"ad", -1}, {"bcd", -1}, {"dcb", -1}}), kClasses,
                              narrow);
    EXPECT_EQ(texts(decoder.decode(frames("_ a b _ d c b _ b c d"))), (Texts{"ab", "dcb", "bcd"}));
}
