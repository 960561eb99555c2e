#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "core/scoring/ForcedAlignment.h"
#include "core/scoring/PhonemeScoring.h"

using namespace quendal::PhonemeScoring;

namespace {

// A tiny recognizer: classes a (a, aː), e and t; the blank at 0 and a sentence marker at 5.
enum Column { pad = 0, a = 1, aLong = 2, t = 3, e = 4, bos = 5, kWidth = 6 };

const ClassMap &tinyMap()
{
    static const ClassMap map(Vocabulary{{"<pad>", pad}, {"a", a}, {"aː", aLong}, {"t", t}, {"e", e}, {"<s>", bos}}, "de");
    return map;
}

const double kLogFloor = std::log(kProbabilityFloor);
constexpr float kNoMass = -std::numeric_limits<float>::infinity();

// One frame from token probabilities; unlisted tokens have none.
std::vector<float> frame(std::initializer_list<std::pair<int, double>> probs, std::size_t width = kWidth)
{
    std::vector<float> row(width, kNoMass);
    for (auto [column, p] : probs)
        row[static_cast<std::size_t>(column)] = static_cast<float>(std::log(p));
    return row;
}

const std::vector<float> kBlankFrame = frame({{pad, 0.9}, {a, 0.05}, {t, 0.05}});
const std::vector<float> kAFrame = frame({{pad, 0.05}, {a, 0.6}, {aLong, 0.3}, {e, 0.05}});
const std::vector<float> kTFrame = frame({{pad, 0.05}, {t, 0.9}, {e, 0.05}});

PhoneScore unscored(const char *cls) { return PhoneScore{cls}; }

Emissions emissions(std::vector<std::vector<double>> rows)
{
    Emissions out{static_cast<int>(rows.size()), static_cast<int>(rows.front().size()), {}};
    for (const auto &r : rows)
        out.values.insert(out.values.end(), r.begin(), r.end());
    return out;
}

} // namespace

TEST(ClassPosteriors, SumTokensOfAClassAndFloorTheLog)
{
    auto wide = frame({{pad, 0.1}, {a, 0.2}, {aLong, 0.3}, {t, 0.4}, {bos, 0.5}}, kWidth + 1);
    wide[kWidth] = -0.1f; // a column the map does not know adds nothing
    const auto post = classLogPosteriors({wide, frame({})}, tinyMap());
    ASSERT_EQ(post.probabilities.size(), 2u);
    // names: a, e, t
    EXPECT_NEAR(post.probabilities[0][0], 0.5, 1e-6);
    EXPECT_EQ(post.probabilities[0][1], 0.0);
    EXPECT_NEAR(post.probabilities[0][2], 0.4, 1e-6);
    EXPECT_NEAR(post.logPosteriors[0][0], std::log(0.5), 1e-6);
    EXPECT_DOUBLE_EQ(post.logPosteriors[0][1], kLogFloor);
    EXPECT_EQ(post.logPosteriors[1], std::vector<double>(3, kLogFloor));
}

TEST(ForcedAlignment, TieRules)
{
    // One label, all scores equal: staying beats advancing, and the final blank beats the
    // last label, so only frame 0 belongs to the label.
    EXPECT_EQ(forcedAlign(emissions({{0, 0}, {0, 0}, {0, 0}}), {0}), (std::vector<int>{0, -1, -1}));
    // Advancing through the blank beats skipping it when both score the same.
    const auto e = emissions({{0, -9, 0}, {-1, -2, -1}, {-9, 0, -10}});
    EXPECT_EQ(forcedAlign(e, {0, 1}), (std::vector<int>{0, -1, 1}));
}

TEST(ForcedAlignment, RepeatedLabelsNeedABlankBetween)
{
    const auto same = emissions({{0, -10}, {0, -10}, {0, -10}});
    EXPECT_EQ(forcedAlign(same, {0, 0}), (std::vector<int>{0, -1, 1}));
    // Two frames cannot hold l, blank, l: one of them gets nothing.
    const auto path = forcedAlign(emissions({{0, -10}, {0, -10}}), {0, 0});
    EXPECT_FALSE(path[0] == 0 && path[1] == 1);
    // Different labels may follow each other directly.
    const auto distinct = emissions({{0, -10, -10}, {-10, 0, -10}});
    EXPECT_EQ(forcedAlign(distinct, {0, 1}), (std::vector<int>{0, 1}));
}

TEST(ForcedAlignment, LabelsOutsideTheTableAlignNothing)
{
    EXPECT_EQ(forcedAlign(emissions({{0, 0}, {0, 0}}), {1}), (std::vector<int>{-1, -1}));
    EXPECT_EQ(forcedAlign(emissions({{0, 0}}), {-1}), (std::vector<int>{-1}));
    EXPECT_TRUE(forcedAlign(Emissions{}, {0}).empty());
}

TEST(PhonemeScoring, ScoresEachPhoneOverItsFrames)
{
    const Logits take{kBlankFrame, kAFrame, kAFrame, kBlankFrame, kTFrame, kTFrame};
    const auto scores = score(take, {"a", "t"}, tinyMap());
    ASSERT_EQ(scores.size(), 2u);

    EXPECT_EQ(scores[0].phoneClass, "a");
    EXPECT_EQ(scores[0].startFrame, 1);
    EXPECT_EQ(scores[0].endFrame, 3);
    EXPECT_NEAR(*scores[0].gop, std::log(0.9), 1e-6);
    EXPECT_EQ(scores[0].competitor, "e");
    EXPECT_NEAR(*scores[0].competitorScore, std::log(0.05), 1e-6);

    EXPECT_EQ(scores[1].startFrame, 4);
    EXPECT_EQ(scores[1].endFrame, 6);
    EXPECT_NEAR(*scores[1].gop, std::log(0.9), 1e-6);
    EXPECT_EQ(verdict(scores[0]), Verdict::fine);
}

TEST(PhonemeScoring, CompetitorIsTheLargestSummedMass)
{
    // e wins on its sum over both frames although t is higher in the second; the frame
    // where e has no mass counts with the floor, not minus infinity.
    const Logits take{frame({{a, 0.5}, {e, 0.3}, {pad, 0.2}}), frame({{a, 0.5}, {t, 0.2}, {pad, 0.3}})};
    const auto s = score(take, {"a"}, tinyMap()).at(0);
    EXPECT_EQ(s.startFrame, 0);
    EXPECT_EQ(s.endFrame, 2);
    EXPECT_EQ(s.competitor, "e");
    EXPECT_NEAR(*s.competitorScore, (std::log(0.3) + kLogFloor) / 2, 1e-6);

    // Equal sums go to the class first in the names (e before t).
    const auto tie = score({frame({{a, 0.8}, {e, 0.1}, {t, 0.1}})}, {"a"}, tinyMap()).at(0);
    EXPECT_EQ(tie.competitor, "e");
}

TEST(PhonemeScoring, AFewExpectedClassesAmongManyScoreAsOverTheWholeTable)
{
    // Scoring takes the logarithm of the expected classes alone: its result is the alignment
    // and the means over every class's log-posteriors, for phones out of class order and a
    // class that repeats.
    Vocabulary vocabulary{{"<pad>", 0}};
    const std::vector<std::string> sounds{"a", "e", "i", "o", "u", "t", "k", "p", "m", "n", "l", "s"};
    for (std::size_t i = 0; i < sounds.size(); ++i)
        vocabulary.emplace(sounds[i], static_cast<long long>(i) + 1);
    const ClassMap map(vocabulary, "de");
    ASSERT_GE(map.names.size(), 8u);
    const std::size_t classes = map.names.size();
    const std::vector<std::string> phones{map.names[5], map.names[2], map.names[2], map.names[7], map.names[0], map.names[5]};

    std::mt19937 rng(3);
    std::uniform_real_distribution<double> weight(0.01, 1.0);
    Logits take;
    for (int t = 0; t < 40; ++t) {
        std::vector<double> w(sounds.size() + 1);
        double sum = 0;
        for (auto &v : w)
            sum += v = weight(rng);
        std::vector<float> row;
        for (double v : w)
            row.push_back(static_cast<float>(std::log(v / sum)));
        take.push_back(row);
    }

    const ClassPosteriors post = classLogPosteriors(take, map);
    Emissions full{static_cast<int>(take.size()), static_cast<int>(classes) + 1, {}};
    for (std::size_t t = 0; t < take.size(); ++t) {
        full.values.insert(full.values.end(), post.logPosteriors[t].begin(), post.logPosteriors[t].end());
        full.values.push_back(take[t][0]);
    }
    std::vector<int> labels;
    for (const auto &p : phones)
        labels.push_back(*map.classIndex(p));
    const std::vector<int> path = forcedAlign(full, labels);

    const auto scores = score(take, phones, map);
    ASSERT_EQ(scores.size(), phones.size());
    int scored = 0;
    for (std::size_t k = 0; k < phones.size(); ++k) {
        SCOPED_TRACE(k);
        std::vector<int> frames;
        for (std::size_t t = 0; t < path.size(); ++t)
            if (path[t] == static_cast<int>(k))
                frames.push_back(static_cast<int>(t));
        if (frames.empty()) {
            EXPECT_EQ(scores[k], unscored(phones[k].c_str()));
            continue;
        }
        ++scored;
        const auto x = static_cast<std::size_t>(labels[k]);
        const auto mean = [&](std::size_t c) {
            double sum = 0;
            for (int t : frames)
                sum += post.logPosteriors[static_cast<std::size_t>(t)][c];
            return sum / static_cast<double>(frames.size());
        };
        std::vector<double> mass(classes, 0.0);
        for (int t : frames)
            for (std::size_t c = 0; c < classes; ++c)
                mass[c] += post.probabilities[static_cast<std::size_t>(t)][c];
        std::size_t best = x == 0 ? 1 : 0;
        for (std::size_t c = 0; c < classes; ++c)
            if (c != x && mass[c] > mass[best])
                best = c;
        EXPECT_EQ(scores[k].startFrame, frames.front());
        EXPECT_EQ(scores[k].endFrame, frames.back() + 1);
        EXPECT_DOUBLE_EQ(*scores[k].gop, mean(x));
        EXPECT_EQ(scores[k].competitor, map.names[best]);
        EXPECT_DOUBLE_EQ(*scores[k].competitorScore, mean(best));
    }
    EXPECT_GE(scored, 4);
}

TEST(PhonemeScoring, ShortTakes)
{
    // One frame, one phone: the final blank is out of reach, so the frame is the phone's
    // even though the blank is far more likely there.
    const auto one = score({kBlankFrame}, {"a"}, tinyMap());
    EXPECT_EQ(one.at(0).startFrame, 0);
    EXPECT_EQ(one.at(0).endFrame, 1);
    EXPECT_NEAR(*one.at(0).gop, std::log(0.05), 1e-6);

    // Fewer frames than phones: phones without a frame stay unscored.
    const auto shorter = score({kAFrame}, {"a", "t"}, tinyMap());
    EXPECT_EQ(shorter, (std::vector<PhoneScore>{unscored("a"), unscored("t")}));
    EXPECT_EQ(verdict(shorter[0]), Verdict::uncertain);

    // Repeated phones take a blank frame between them.
    const auto twice = score({kTFrame, kTFrame, kTFrame}, {"t", "t"}, tinyMap());
    EXPECT_EQ(twice[0].endFrame, 1);
    EXPECT_EQ(twice[1].startFrame, 2);
}

TEST(PhonemeScoring, UnscorableTakes)
{
    const Logits take{kBlankFrame, kAFrame, kTFrame};
    EXPECT_TRUE(score(take, {}, tinyMap()).empty());
    // One class the model does not know spoils the whole list, not only its own phone.
    const std::vector<PhoneScore> allUnscored{unscored("a"), unscored("ɲ"), unscored("t")};
    EXPECT_EQ(score(take, {"a", "ɲ", "t"}, tinyMap()), allUnscored);
    EXPECT_EQ(score({}, {"a", "t"}, tinyMap()), (std::vector<PhoneScore>{unscored("a"), unscored("t")}));
    EXPECT_EQ(score(take, {"a"}, ClassMap{}), (std::vector<PhoneScore>{unscored("a")}));
}

TEST(PhonemeScoring, BadFramesLeaveTheTakeUnscored)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char *what;
        std::vector<float> row;
    };
    auto with = [](std::vector<float> row, int column, float v) {
        row[static_cast<std::size_t>(column)] = v;
        return row;
    };
    const Case cases[] = {
        {"NaN in a class column", with(kAFrame, aLong, nan)},
        {"NaN in the blank", with(kAFrame, pad, nan)},
        {"plus infinity", with(kAFrame, t, inf)},
        {"a raw logit, not a log-probability", with(kAFrame, a, 4.0f)},
        {"too narrow for the class columns", std::vector<float>(kAFrame.begin(), kAFrame.begin() + e)},
        {"empty row", {}},
    };
    for (const auto &c : cases) {
        const Logits take{kAFrame, c.row, kTFrame};
        EXPECT_FALSE(isUsableFrame(c.row, tinyMap())) << c.what;
        EXPECT_EQ(score(take, {"a", "t"}, tinyMap()), (std::vector<PhoneScore>{unscored("a"), unscored("t")})) << c.what;
        // The posteriors give such a row no mass and leave the others alone.
        const auto post = classLogPosteriors(take, tinyMap());
        EXPECT_EQ(post.probabilities[1], std::vector<double>(3, 0.0)) << c.what;
        EXPECT_EQ(post.logPosteriors[1], std::vector<double>(3, kLogFloor)) << c.what;
        EXPECT_NEAR(post.probabilities[0][0], 0.9, 1e-6) << c.what;
    }

    // What the map never reads may be anything: a NaN in the sentence marker's column, a
    // row cut after the last class column, minus infinity (no mass) anywhere.
    const Logits fine{kAFrame, with(kAFrame, bos, nan), std::vector<float>(kTFrame.begin(), kTFrame.begin() + bos), kTFrame};
    const auto scores = score(fine, {"a", "t"}, tinyMap());
    EXPECT_TRUE(scores[0].gop.has_value());
    EXPECT_TRUE(scores[1].gop.has_value());
}

TEST(PhonemeScoring, BlankOutsideTheFrame)
{
    // The blank is the last column: a row one short of it cannot be aligned.
    const ClassMap map(Vocabulary{{"a", 0}, {"t", 1}, {"<pad>", 2}}, "de");
    const Logits narrow{{-0.1f, -3.0f}, {-3.0f, -0.1f}};
    EXPECT_EQ(score(narrow, {"a", "t"}, map), (std::vector<PhoneScore>{unscored("a"), unscored("t")}));
    const Logits full{{-0.1f, -3.0f, -5.0f}, {-3.0f, -0.1f, -5.0f}};
    EXPECT_EQ(score(full, {"a", "t"}, map)[1].startFrame, 1);
}

TEST(PhonemeScoring, SingleClassMapHasNoCompetitor)
{
    const ClassMap map(Vocabulary{{"<pad>", 0}, {"a", 1}}, "de");
    const auto weak = score({{-3.0f, -2.5f}}, {"a"}, map).at(0);
    ASSERT_TRUE(weak.gop.has_value());
    EXPECT_FALSE(weak.competitor.has_value());
    EXPECT_FALSE(weak.competitorScore.has_value());
    EXPECT_EQ(verdict(weak), Verdict::uncertain); // never flagged without a rival
    EXPECT_EQ(verdict(score({{-3.0f, -0.1f}}, {"a"}, map).at(0)), Verdict::fine);
}

// A learner who leaves a sound out ("Haus" said "aus"): the recognizer hears only its blank
// before the vowel, and the alignment still gives the missing t a frame of that silence, where
// it is a little likelier than the other classes. Nothing was heard there, so it is not fine.
TEST(PhonemeScoring, ASoundLeftOutIsNotFine)
{
    const auto silence = [](double tMass) { return frame({{pad, 1.0 - tMass - 2e-6}, {t, tMass}, {a, 1e-6}, {e, 1e-6}}); };
    const Logits take{silence(1e-5), silence(3e-5), silence(2e-5), kAFrame, kAFrame, silence(1e-5)};
    const auto scores = score(take, {"t", "a"}, tinyMap());
    ASSERT_EQ(scores.size(), 2u);
    ASSERT_TRUE(scores[0].gop && scores[0].competitorScore);
    EXPECT_LT(scores[0].endFrame, 4);
    EXPECT_GE(*scores[0].gop, *scores[0].competitorScore);
    EXPECT_LT(*scores[0].gop, -9.0);
    EXPECT_EQ(verdict(scores[0]), Verdict::uncertain);
    EXPECT_EQ(verdict(scores[1]), Verdict::fine);

    // Said, if faintly, the same sound is fine when it beats its competitor.
    const Logits said{silence(1e-5), silence(0.02), kAFrame, kAFrame, silence(1e-5)};
    EXPECT_EQ(verdict(score(said, {"t", "a"}, tinyMap()).at(0)), Verdict::fine);
}

TEST(PhonemeScoring, VerdictTable)
{
    struct Case {
        const char *expected;
        std::optional<double> gop;
        const char *competitor;
        std::optional<double> competitorScore;
        Verdict verdict;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"t", -1.49, "a", -0.1, Verdict::fine},
        {"t", -1.8, "a", -0.5, Verdict::uncertain},
        {"e", -2.5, "a", -0.4, Verdict::flagged},   // margin 2.1
        {"e", -2.5, "a", -0.6, Verdict::uncertain}, // margin 1.9
        {"\u0250", -2.5, "a", -0.4, Verdict::fine},
        {"\u0250", -2.5, "o", -0.4, Verdict::flagged},
        {"ə", -2.5, "e", -0.4, Verdict::uncertain},
        {"ə", -2.5, "a", -0.4, Verdict::flagged},
        {"ə", -2.5, "\u0250", -0.4, Verdict::uncertain},
        {"ə", -2.5, "n", -0.4, Verdict::uncertain},
        {"i", -2.5, "ə", -0.4, Verdict::flagged},
        {"aɪ", -2.5, "t", -0.4, Verdict::uncertain},
        {"t", -3.0, "a", -0.5, Verdict::uncertain},
        {"t", -3.0, "d", -0.5, Verdict::flagged},
        {"ɲ", -3.0, "n", -0.5, Verdict::flagged}, // unknown classes count as consonants
        {"t", -3.0, "x", -3.2, Verdict::fine},
        {"t", -3.9, "x", -4.5, Verdict::fine},
        {"t", -4.1, "x", -4.5, Verdict::uncertain}, // neither was heard
        {"t", -12.0, "x", -14.0, Verdict::uncertain},
        {"t", -3.0, nullptr, std::nullopt, Verdict::uncertain},
        {"t", std::nullopt, nullptr, std::nullopt, Verdict::uncertain},
        {"t", nan, "d", -0.5, Verdict::uncertain},
        {"t", -3.0, "d", nan, Verdict::uncertain},
    };
    for (const auto &c : cases) {
        PhoneScore s{c.expected, c.gop};
        if (c.competitor)
            s.competitor = c.competitor;
        s.competitorScore = c.competitorScore;
        EXPECT_EQ(verdict(s), c.verdict) << c.expected << " gop " << c.gop.value_or(0) << " vs " << (c.competitor ? c.competitor : "-");
    }
    // Other thresholds are honoured.
    EXPECT_EQ(verdict(PhoneScore{"t", -1.8, "d", -0.5}, Thresholds{-2.0, -2.5, 1.0, true}), Verdict::fine);
}

// ɐ is German's -er ending, which may be said as a; English spells its ʌ ("cup") with the same
// class, and "cahp" is a mistake there. Persian has no such ending either.
TEST(PhonemeScoring, TheErEndingSaidAsAIsGermanOnly)
{
    struct Case {
        const char *language;
        const char *competitor;
        Verdict verdict;
    };
    const Case cases[] = {
        {"de", "a", Verdict::fine},     {"en", "a", Verdict::flagged}, {"fa", "a", Verdict::flagged},
        {"", "a", Verdict::fine},       {"de", "o", Verdict::flagged}, {"en", "o", Verdict::flagged},
        {"en", "n", Verdict::uncertain},
    };
    for (const auto &c : cases) {
        const PhoneScore s{"\u0250", -2.5, c.competitor, -0.4};
        EXPECT_EQ(verdict(s, Thresholds::forLanguage(c.language)), c.verdict) << c.language << " heard " << c.competitor;
    }
    // The other rules stay: e heard as a is a mistake in every language, ə heard as e only doubtful.
    for (const char *language : {"de", "en", "fa"}) {
        EXPECT_EQ(verdict(PhoneScore{"e", -2.5, "a", -0.4}, Thresholds::forLanguage(language)), Verdict::flagged) << language;
        EXPECT_EQ(verdict(PhoneScore{"ə", -2.5, "e", -0.4}, Thresholds::forLanguage(language)), Verdict::uncertain) << language;
    }
    EXPECT_EQ(Thresholds::forLanguage("de"), Thresholds::standard);
}

TEST(PhonemeScoring, VerdictTexts)
{
    EXPECT_EQ(rawValue(Verdict::flagged), "flagged");
    EXPECT_EQ(verdictFromRaw("uncertain"), Verdict::uncertain);
    for (const char *bad : {"Fine", "", "ok"})
        EXPECT_FALSE(verdictFromRaw(bad)) << bad;
    EXPECT_EQ(Thresholds::standard, (Thresholds{-1.5, -2.0, 2.0, true}));
}

// A vowel the learner adds between two expected sounds (a Persian ezafe the lexicon does not
// expect) lies on the blank path: the sounds around it keep their own frames and stay fine, so
// only a reading that expects the vowel can hear it missing (above, a left-out sound is not fine).
TEST(PhonemeScoring, AnAddedVowelIsNotJudged)
{
    const std::vector<float> eFrame = frame({{pad, 0.05}, {e, 0.9}, {t, 0.05}});
    const Logits added{kTFrame, kTFrame, eFrame, eFrame, kAFrame, kAFrame};
    const auto scores = score(added, {"t", "a"}, tinyMap());
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores[0].endFrame, 2);
    EXPECT_EQ(scores[1].startFrame, 4);
    EXPECT_EQ(verdict(scores[0]), Verdict::fine);
    EXPECT_EQ(verdict(scores[1]), Verdict::fine);
}
