#include "core/scoring/PhonemeScoring.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "core/scoring/ForcedAlignment.h"

namespace quendal::PhonemeScoring {
namespace {

// The columns a map reads: (token id, class index) for every token of a class.
struct Columns {
    std::vector<std::pair<int, int>> members;
    int blank = 0;
    std::size_t width = 0; // a usable row holds at least this many values
};

Columns columnsOf(const ClassMap &map)
{
    Columns c;
    c.blank = map.blank;
    c.width = static_cast<std::size_t>(map.blank) + 1;
    for (std::size_t id = 0; id < map.memberClass.size(); ++id) {
        if (const auto &cls = map.memberClass[id]) {
            c.members.emplace_back(static_cast<int>(id), *cls);
            c.width = std::max(c.width, id + 1);
        }
    }
    return c;
}

bool isLogProbability(float v) { return v <= kMaxLogProbability; } // false for NaN

bool usable(const std::vector<float> &row, const Columns &c)
{
    if (row.size() < c.width || !isLogProbability(row[static_cast<std::size_t>(c.blank)]))
        return false;
    for (const auto &[id, cls] : c.members)
        if (!isLogProbability(row[static_cast<std::size_t>(id)]))
            return false;
    return true;
}

// Probabilities (T × C) and emissions (T × (C + 1): the log-posteriors, then the blank's own
// value). False when a row is not usable; its entries are then left with no mass.
bool computePosteriors(const Logits &logits, const ClassMap &map, std::vector<double> &probs, Emissions &emissions)
{
    const Columns cols = columnsOf(map);
    const std::size_t classes = map.names.size();
    const std::size_t frames = logits.size();
    const double logFloor = std::log(kProbabilityFloor);
    probs.assign(frames * classes, 0.0);
    emissions.frames = static_cast<int>(frames);
    emissions.labels = static_cast<int>(classes) + 1;
    emissions.values.assign(frames * (classes + 1), logFloor);

    bool allUsable = true;
    for (std::size_t t = 0; t < frames; ++t) {
        const auto &row = logits[t];
        double *p = probs.data() + t * classes;
        bool rowUsable = row.size() >= cols.width && isLogProbability(row[static_cast<std::size_t>(cols.blank)]);
        for (std::size_t m = 0; rowUsable && m < cols.members.size(); ++m) {
            const float v = row[static_cast<std::size_t>(cols.members[m].first)];
            rowUsable = isLogProbability(v);
            p[cols.members[m].second] += std::exp(static_cast<double>(v));
        }
        if (!rowUsable) {
            std::fill(p, p + classes, 0.0);
            allUsable = false;
            continue;
        }
        double *e = emissions.values.data() + t * (classes + 1);
        for (std::size_t c = 0; c < classes; ++c)
            e[c] = std::log(std::max(p[c], kProbabilityFloor));
        e[classes] = static_cast<double>(row[static_cast<std::size_t>(cols.blank)]);
    }
    return allUsable;
}

PhoneScore unscored(const std::string &phoneClass) { return PhoneScore{phoneClass}; }

std::vector<PhoneScore> allUnscored(const std::vector<std::string> &phones)
{
    std::vector<PhoneScore> out;
    out.reserve(phones.size());
    for (const auto &p : phones)
        out.push_back(unscored(p));
    return out;
}

bool isReducedVowel(std::string_view c) { return c == "ə" || c == "\u0250"; }

bool isFullVowel(std::string_view c)
{
    static const std::unordered_set<std::string_view> full{"a", "\u0251", "e", "i", "o", "u", "y", "ø", "aɪ", "aʊ", "ɔʏ", "æ", "eɪ", "oʊ"};
    return full.count(c) > 0;
}

bool isVowel(std::string_view c) { return isReducedVowel(c) || isFullVowel(c); }

// A clear confusion: which kinds of sound were mixed up decides how bad it is.
Verdict confusionVerdict(std::string_view expected, std::string_view competitor)
{
    if (expected == "\u0250" && competitor == "a")
        return Verdict::fine; // the -er ending spoken as a is standard
    if (expected == "ə" && competitor == "e")
        return Verdict::uncertain;
    if (isReducedVowel(expected))
        return isFullVowel(competitor) ? Verdict::flagged : Verdict::uncertain;
    if (isFullVowel(expected))
        return isVowel(competitor) ? Verdict::flagged : Verdict::uncertain;
    return isVowel(competitor) ? Verdict::uncertain : Verdict::flagged;
}

} // namespace

bool isUsableFrame(const std::vector<float> &row, const ClassMap &classMap) { return usable(row, columnsOf(classMap)); }

ClassPosteriors classLogPosteriors(const Logits &logits, const ClassMap &classMap)
{
    std::vector<double> probs;
    Emissions emissions;
    computePosteriors(logits, classMap, probs, emissions);
    const std::size_t classes = classMap.names.size();
    ClassPosteriors out;
    out.logPosteriors.reserve(logits.size());
    out.probabilities.reserve(logits.size());
    for (std::size_t t = 0; t < logits.size(); ++t) {
        const double *e = emissions.values.data() + t * (classes + 1);
        const double *p = probs.data() + t * classes;
        out.logPosteriors.emplace_back(e, e + classes);
        out.probabilities.emplace_back(p, p + classes);
    }
    return out;
}

std::vector<PhoneScore> score(const Logits &logits, const std::vector<std::string> &phones, const ClassMap &classMap)
{
    if (phones.empty())
        return {};
    std::vector<int> labels;
    labels.reserve(phones.size());
    for (const auto &p : phones) {
        auto x = classMap.classIndex(p);
        if (!x)
            return allUnscored(phones);
        labels.push_back(*x);
    }
    if (logits.empty())
        return allUnscored(phones);

    std::vector<double> probs;
    Emissions emissions;
    if (!computePosteriors(logits, classMap, probs, emissions))
        return allUnscored(phones);

    const std::vector<int> path = forcedAlign(emissions, labels);
    const int classes = static_cast<int>(classMap.names.size());
    const int stride = classes + 1;

    // The path is monotonic, so every phone's frames form one run.
    std::vector<std::pair<int, int>> span(phones.size(), {-1, -1});
    for (int t = 0; t < static_cast<int>(path.size()); ++t) {
        const int k = path[static_cast<std::size_t>(t)];
        if (k < 0)
            continue;
        auto &[first, last] = span[static_cast<std::size_t>(k)];
        if (first < 0)
            first = t;
        last = t;
    }

    std::vector<PhoneScore> out;
    out.reserve(phones.size());
    std::vector<double> mass(static_cast<std::size_t>(classes));
    for (std::size_t k = 0; k < phones.size(); ++k) {
        const auto [first, last] = span[k];
        if (first < 0) {
            out.push_back(unscored(phones[k]));
            continue;
        }
        const int x = labels[k];
        const double n = last - first + 1;
        double gopSum = 0;
        std::fill(mass.begin(), mass.end(), 0.0);
        for (int t = first; t <= last; ++t) {
            gopSum += emissions.values[static_cast<std::size_t>(t) * stride + x];
            const double *p = probs.data() + static_cast<std::size_t>(t) * classes;
            for (int c = 0; c < classes; ++c)
                mass[static_cast<std::size_t>(c)] += p[c];
        }
        PhoneScore s{phones[k], gopSum / n};
        s.startFrame = first;
        s.endFrame = last + 1;
        int best = -1;
        for (int c = 0; c < classes; ++c)
            if (c != x && (best < 0 || mass[static_cast<std::size_t>(c)] > mass[static_cast<std::size_t>(best)]))
                best = c;
        if (best >= 0) {
            double sum = 0;
            for (int t = first; t <= last; ++t)
                sum += emissions.values[static_cast<std::size_t>(t) * stride + best];
            s.competitor = classMap.names[static_cast<std::size_t>(best)];
            s.competitorScore = sum / n;
        }
        out.push_back(std::move(s));
    }
    return out;
}

Verdict verdict(const PhoneScore &s, const Thresholds &th)
{
    if (!s.gop || std::isnan(*s.gop))
        return Verdict::uncertain;
    const double gop = *s.gop;
    const bool hasCompetitor = s.competitorScore && !std::isnan(*s.competitorScore);
    if (gop >= th.fineAbove)
        return Verdict::fine;
    if (hasCompetitor && gop >= *s.competitorScore)
        return Verdict::fine;
    if (gop >= th.flagBelow)
        return Verdict::uncertain;
    if (!hasCompetitor || !s.competitor)
        return Verdict::uncertain;
    if (*s.competitorScore - gop < th.minCompetitorMargin)
        return Verdict::uncertain;
    return confusionVerdict(s.phoneClass, *s.competitor);
}

} // namespace quendal::PhonemeScoring
