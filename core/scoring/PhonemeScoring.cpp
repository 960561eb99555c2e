#include "core/scoring/PhonemeScoring.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "core/scoring/ForcedAlignment.h"
#include "core/scoring/VectorExp.h"

namespace quendal::PhonemeScoring {
namespace {

// The columns a map reads: the token ids of every class, grouped by class, so that a class's
// probability is the sum of one run of consecutive values.
struct Columns {
    std::vector<int> ids;              // by class, then by id
    std::vector<std::size_t> runStart; // class c's ids are ids[runStart[c] … runStart[c + 1])
    std::vector<float> values;         // one row's exponentials, by column
    std::vector<float> gathered;       // or those of the ids alone, in their order
    int blank = 0;
    std::size_t width = 0; // a usable row holds at least this many values
};

void fillColumns(const ClassMap &map, Columns &c)
{
    c.blank = map.blank;
    c.width = static_cast<std::size_t>(map.blank) + 1;
    c.runStart.assign(map.names.size() + 1, 0);
    for (std::size_t id = 0; id < map.memberClass.size(); ++id) {
        if (const auto &cls = map.memberClass[id]) {
            ++c.runStart[static_cast<std::size_t>(*cls) + 1];
            c.width = std::max(c.width, id + 1);
        }
    }
    for (std::size_t k = 1; k < c.runStart.size(); ++k)
        c.runStart[k] += c.runStart[k - 1];
    c.ids.resize(c.runStart.back());
    std::vector<std::size_t> &next = c.runStart; // filled forward, then shifted back
    for (std::size_t id = 0; id < map.memberClass.size(); ++id)
        if (const auto &cls = map.memberClass[id])
            c.ids[next[static_cast<std::size_t>(*cls)]++] = static_cast<int>(id);
    for (std::size_t k = c.runStart.size() - 1; k > 0; --k)
        c.runStart[k] = c.runStart[k - 1];
    c.runStart[0] = 0;
}

Columns columnsOf(const ClassMap &map)
{
    Columns c;
    fillColumns(map, c);
    return c;
}

bool isLogProbability(float v) { return v <= kMaxLogProbability; } // false for NaN

bool usable(const std::vector<float> &row, const Columns &c)
{
    if (row.size() < c.width || !isLogProbability(row[static_cast<std::size_t>(c.blank)]))
        return false;
    for (int id : c.ids)
        if (!isLogProbability(row[static_cast<std::size_t>(id)]))
            return false;
    return true;
}

// The largest float that is at most kMaxLogProbability, for comparisons in float.
float maxLogProbabilityAsFloat()
{
    const float f = static_cast<float>(kMaxLogProbability);
    return static_cast<double>(f) > kMaxLogProbability ? std::nextafter(f, 0.0f) : f;
}

// Each class's probability into `p`: the sum of its tokens' exponentials, `exponential(m)`
// giving that of the m-th id.
template <typename Exponential>
void sumByClass(const Columns &cols, double *p, Exponential exponential)
{
    const std::size_t classes = cols.runStart.size() - 1;
    for (std::size_t c = 0; c < classes; ++c) {
        double sum = 0;
        for (std::size_t m = cols.runStart[c]; m < cols.runStart[c + 1]; ++m)
            sum += static_cast<double>(exponential(m));
        p[c] = sum;
    }
}

// One row's probability of every class into `p`. False when the row is not usable (`p` is
// then left as it was).
bool rowProbabilities(const std::vector<float> &row, Columns &cols, double *p)
{
    static const float maxLogProbability = maxLogProbabilityAsFloat();
    if (row.size() < cols.width || !isLogProbability(row[static_cast<std::size_t>(cols.blank)]))
        return false;
    const int *ids = cols.ids.data();
    if (allAtMost(row.data(), row.size(), maxLogProbability)) {
        // Every column is a log-probability, as in a recognizer's row: the row is exponentiated
        // as it lies, several values at a time, with no gathering first.
        cols.values.resize(std::max(cols.values.size(), row.size()));
        float *values = cols.values.data();
        std::copy(row.begin(), row.end(), values);
        expInPlace(values, row.size());
        sumByClass(cols, p, [values, ids](std::size_t m) { return values[ids[m]]; });
        return true;
    }
    // Only the columns the map reads have to be log-probabilities: those are gathered, checked
    // and exponentiated.
    const std::size_t n = cols.ids.size();
    cols.gathered.resize(n);
    float *gathered = cols.gathered.data();
    for (std::size_t m = 0; m < n; ++m)
        gathered[m] = row[static_cast<std::size_t>(ids[m])];
    if (!allAtMost(gathered, n, maxLogProbability))
        return false;
    expInPlace(gathered, n);
    sumByClass(cols, p, [gathered](std::size_t m) { return gathered[m]; });
    return true;
}

double flooredLog(double p) { return std::log(std::max(p, kProbabilityFloor)); }

// Probabilities (T × C) and emissions (T × (C + 1): the log-posteriors, then the blank's own
// value) of every class. False when a row is not usable; its entries are then left with no mass.
bool computePosteriors(const Logits &logits, const ClassMap &map, Columns &cols, std::vector<double> &probs, Emissions &emissions)
{
    fillColumns(map, cols);
    const std::size_t classes = map.names.size();
    const std::size_t frames = logits.size();
    probs.resize(frames * classes); // every row is written below
    emissions.frames = static_cast<int>(frames);
    emissions.labels = static_cast<int>(classes) + 1;
    emissions.values.assign(frames * (classes + 1), std::log(kProbabilityFloor));

    bool allUsable = true;
    for (std::size_t t = 0; t < frames; ++t) {
        const auto &row = logits[t];
        double *p = probs.data() + t * classes;
        if (!rowProbabilities(row, cols, p)) {
            std::fill(p, p + classes, 0.0);
            allUsable = false;
            continue;
        }
        double *e = emissions.values.data() + t * (classes + 1);
        for (std::size_t c = 0; c < classes; ++c)
            e[c] = flooredLog(p[c]);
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
Verdict confusionVerdict(std::string_view expected, std::string_view competitor, const Thresholds &th)
{
    if (th.erEndingMayBeA && expected == "\u0250" && competitor == "a")
        return Verdict::fine;
    if (expected == "ə" && competitor == "e")
        return Verdict::uncertain;
    if (isReducedVowel(expected))
        return isFullVowel(competitor) ? Verdict::flagged : Verdict::uncertain;
    if (isFullVowel(expected))
        return isVowel(competitor) ? Verdict::flagged : Verdict::uncertain;
    return isVowel(competitor) ? Verdict::uncertain : Verdict::flagged;
}

} // namespace

struct Workspace::Tables {
    Columns columns;
    // The expected classes: each distinct one once (`classes`), its position there by class
    // (`slot`, −1 for the others) and the phones as positions (`labels`).
    std::vector<int> classes, slot, labels;
    std::vector<double> probabilities; // frames × classes
    // Frames × (expected classes + blank): all the alignment reads.
    Emissions emissions;
    AlignmentTables alignment;
    std::vector<int> path;
    std::vector<std::pair<int, int>> spans;
    std::vector<double> mass;
};

Workspace::Workspace() : m_tables(std::make_unique<Tables>()) {}
Workspace::~Workspace() = default;
Workspace::Workspace(Workspace &&) noexcept = default;
Workspace &Workspace::operator=(Workspace &&) noexcept = default;

bool isUsableFrame(const std::vector<float> &row, const ClassMap &classMap) { return usable(row, columnsOf(classMap)); }

ClassPosteriors classLogPosteriors(const Logits &logits, const ClassMap &classMap)
{
    Columns columns;
    std::vector<double> probs;
    Emissions emissions;
    computePosteriors(logits, classMap, columns, probs, emissions);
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
    thread_local Workspace workspace;
    return score(logits, phones, classMap, workspace);
}

std::vector<PhoneScore> score(const Logits &logits, const std::vector<std::string> &phones, const ClassMap &classMap,
                              Workspace &workspace)
{
    if (phones.empty())
        return {};
    Workspace::Tables &w = workspace.tables();
    const int classes = static_cast<int>(classMap.names.size());
    // The alignment and the GOP read the log-posteriors of the expected classes alone: only
    // theirs are taken, into a table as narrow as the take's distinct sounds.
    w.classes.clear();
    w.labels.clear();
    w.slot.assign(static_cast<std::size_t>(classes), -1);
    for (const auto &p : phones) {
        auto x = classMap.classIndex(p);
        if (!x)
            return allUnscored(phones);
        int &slot = w.slot[static_cast<std::size_t>(*x)];
        if (slot < 0) {
            slot = static_cast<int>(w.classes.size());
            w.classes.push_back(*x);
        }
        w.labels.push_back(slot);
    }
    if (logits.empty())
        return allUnscored(phones);

    Columns &cols = w.columns;
    fillColumns(classMap, cols);
    const std::size_t expected = w.classes.size();
    const std::size_t stride = expected + 1;
    Emissions &emissions = w.emissions;
    emissions.frames = static_cast<int>(logits.size());
    emissions.labels = static_cast<int>(stride);
    emissions.values.resize(logits.size() * stride);
    w.probabilities.resize(logits.size() * static_cast<std::size_t>(classes));
    for (std::size_t t = 0; t < logits.size(); ++t) {
        double *p = w.probabilities.data() + t * static_cast<std::size_t>(classes);
        if (!rowProbabilities(logits[t], cols, p))
            return allUnscored(phones);
        double *e = emissions.values.data() + t * stride;
        for (std::size_t j = 0; j < expected; ++j)
            e[j] = flooredLog(p[w.classes[j]]);
        e[expected] = static_cast<double>(logits[t][static_cast<std::size_t>(cols.blank)]);
    }

    forcedAlign(emissions, w.labels, w.alignment, w.path);
    const std::vector<int> &path = w.path;

    // The path is monotonic, so every phone's frames form one run.
    std::vector<std::pair<int, int>> &span = w.spans;
    span.assign(phones.size(), {-1, -1});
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
    std::vector<double> &mass = w.mass;
    mass.resize(static_cast<std::size_t>(classes));
    for (std::size_t k = 0; k < phones.size(); ++k) {
        const auto [first, last] = span[k];
        if (first < 0) {
            out.push_back(unscored(phones[k]));
            continue;
        }
        const int x = w.classes[static_cast<std::size_t>(w.labels[k])];
        const double n = last - first + 1;
        double gopSum = 0;
        std::fill(mass.begin(), mass.end(), 0.0);
        for (int t = first; t <= last; ++t) {
            gopSum += emissions.values[static_cast<std::size_t>(t) * stride + static_cast<std::size_t>(w.labels[k])];
            const double *p = w.probabilities.data() + static_cast<std::size_t>(t) * static_cast<std::size_t>(classes);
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
                sum += flooredLog(w.probabilities[static_cast<std::size_t>(t) * static_cast<std::size_t>(classes) + static_cast<std::size_t>(best)]);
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
    if (hasCompetitor && gop >= *s.competitorScore && gop >= kMinHeardGop)
        return Verdict::fine;
    if (gop >= th.flagBelow)
        return Verdict::uncertain;
    if (!hasCompetitor || !s.competitor)
        return Verdict::uncertain;
    if (*s.competitorScore - gop < th.minCompetitorMargin)
        return Verdict::uncertain;
    return confusionVerdict(s.phoneClass, *s.competitor, th);
}

} // namespace quendal::PhonemeScoring
