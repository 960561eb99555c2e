/*
 * Keeps each word's recent attempts and derives from them how the learner is doing. The
 * constructor loads the map; record() appends a summary to one word's history, trims it, announces
 * the change and saves the whole map. trend() and soundFocus() compute their answers afresh from
 * the ends of the attempt lists, so those lists must stay oldest first. The last two methods
 * repackage these answers for QML.
 */
#include "app/foundation/stores/WordProgressStore.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <QFileInfo>
#include <QStringList>
#include <QVariantMap>

#include "app/foundation/settings/LearnLanguage.h"
#include "app/foundation/files/UserFile.h"
#include "core/json/OrderedFields.h"
#include "core/text/UnicodeText.h"

namespace quendal {
namespace {

using Verdict = PhonemeScoring::Verdict;
using Trend = WordProgressStore::Trend;

// A lower score is better: going from two flagged and one uncertain (5) to one flagged and two
// uncertain (4) gives `better`. The number of sounds and the mean goodness play no part.
Trend compare(const WordAttempt &previous, const WordAttempt &latest)
{
    if (latest.score() < previous.score())
        return Trend::better;
    if (latest.score() > previous.score())
        return Trend::worse;
    return Trend::same;
}

// The mean of the finite goodness values; 0 when there is none. A value that is not finite
// would make the history unwritable, so it counts as no value.
double meanGop(const std::vector<PhoneResult> &phones)
{
    double sum = 0.0;
    long double wideSum = 0.0L; // only matters when the plain sum overflows
    int count = 0;
    for (const auto &phone : phones) {
        // Skipped sounds are left out of the divisor too: values -2, none and -4 give -6 / 2 = -3.
        if (!phone.gop || !std::isfinite(*phone.gop))
            continue;
        sum += *phone.gop;
        wideSum += *phone.gop;
        ++count;
    }
    if (count == 0)
        return 0.0;
    return std::isfinite(sum) ? sum / count : double(wideSum / count);
}

} // namespace

WordProgressStore::WordProgressStore(const StoreContext &context, QObject *parent)
    : QObject(parent), m_clock(context.clock), m_path(context.languageFile(QString::fromLatin1(kFileKey)))
{
    context.ensureFolder(); // a failure shows at the first save

    const std::string fileName = QFileInfo(m_path).fileName().toStdString();
    auto loaded = UserFile::load<Entries>(m_path, QString::fromLatin1(kFileKey), [&](std::string_view text) {
        return json::decodeDocument<Entries>(text, fileName);
    });
    // After a failed load the map stays empty, and the store works on as if nothing had been
    // recorded.
    if (loaded.isOk())
        m_entries = std::move(loaded).value();
}

WordProgressStore::~WordProgressStore() = default;

Trend WordProgressStore::record(std::string_view word, const std::vector<PhoneResult> &phones,
                                std::string_view source)
{
    // Returns before the map is touched, so no empty history is created, announced or saved.
    if (phones.empty())
        return Trend::first;

    WordAttempt attempt;
    attempt.date = m_clock->now();
    for (const auto &phone : phones) {
        if (phone.verdict == Verdict::flagged)
            attempt.flagged.push_back(phone.phoneClass);
        else if (phone.verdict == Verdict::uncertain)
            attempt.uncertain += 1;
    }
    // Counts every sound, also those neither flagged nor uncertain: five sounds with one flagged
    // and two uncertain give total 5 and score 4.
    attempt.total = std::int64_t(phones.size());
    attempt.meanGop = meanGop(phones);
    attempt.source = std::string(source);

    // An existing entry is left as it is: "Haus" followed by "haus" shares the key "haus" and
    // keeps the spelling "Haus".
    auto [it, inserted] = m_entries.try_emplace(text::toLower(word), WordProgress{std::string(word), {}});
    std::vector<WordAttempt> &attempts = it->second.attempts;
    // Copied, not referenced, because the push_back and erase below can move or remove the
    // element.
    const std::optional<WordAttempt> previous = attempts.empty() ? std::nullopt : std::optional(attempts.back());
    attempts.push_back(std::move(attempt));
    // Drops from the front, the oldest end: with 31 attempts and a limit of 30, one goes. A longer
    // list from the file is cut to the limit as well.
    if (attempts.size() > kMaxAttempts)
        attempts.erase(attempts.begin(), attempts.end() - std::ptrdiff_t(kMaxAttempts));
    emit entriesChanged();

    save();
    return previous ? compare(*previous, attempts.back()) : Trend::first;
}

void WordProgressStore::save()
{
    const QString key = QString::fromLatin1(kFileKey);
    // The -1 gives compact output without line breaks; the `replace` handler writes U+FFFD for
    // invalid bytes, where the default handler would throw.
    UserFile::encodeAndSave(m_entries, m_path, key, [](const Entries &entries) {
        // Invalid UTF-8 in a word must not stop every later save.
        return json::encodeOrdered(entries).dump(-1, ' ', false, json::Json::error_handler_t::replace);
    });
}

// Compares the last two stored attempts, so right after record() it gives the same answer that
// record() returned.
std::optional<Trend> WordProgressStore::trend(std::string_view word) const
{
    const auto it = m_entries.find(text::toLower(word));
    if (it == m_entries.end() || it->second.attempts.empty())
        return std::nullopt;
    const std::vector<WordAttempt> &attempts = it->second.attempts;
    if (attempts.size() == 1)
        return Trend::first;
    return compare(attempts[attempts.size() - 2], attempts.back());
}

// Works in two passes: first each word's distinct flagged classes, newest word first, then the
// words gathered by class. If the newest word A flagged r, r, ü and an older word B flagged ü, the
// groups are r: [A] and ü: [A, B], and the final sort puts ü first.
WordProgressStore::SoundFocus WordProgressStore::soundFocus() const
{
    struct Latest {
        // Points into m_entries, which stays unchanged while this const method runs.
        const std::string *word;
        std::vector<std::string> classes; // distinct, in order of first flag
        Instant date;
    };
    std::vector<Latest> latest;
    for (const auto &[key, progress] : m_entries) {
        // Only the last attempt counts: a word drops out once it is said without a flagged sound,
        // whatever earlier attempts show.
        if (progress.attempts.empty() || progress.attempts.back().flagged.empty())
            continue;
        const WordAttempt &last = progress.attempts.back();
        Latest entry{&progress.word, {}, last.date};
        for (const std::string &phoneClass : last.flagged)
            if (std::find(entry.classes.begin(), entry.classes.end(), phoneClass) == entry.classes.end())
                entry.classes.push_back(phoneClass);
        latest.push_back(std::move(entry));
    }
    // This order fixes the word order inside every group below; words with equal dates stay in key
    // order.
    std::stable_sort(latest.begin(), latest.end(), [](const Latest &a, const Latest &b) { return a.date > b.date; });

    SoundFocus focus;
    for (const Latest &entry : latest) {
        for (const std::string &phoneClass : entry.classes) {
            auto slot = std::find_if(focus.begin(), focus.end(),
                                     [&](const auto &pair) { return pair.first == phoneClass; });
            if (slot == focus.end())
                slot = focus.insert(focus.end(), {phoneClass, {}});
            slot->second.push_back(*entry.word);
        }
    }
    // Stable, so classes with equally many words keep the order in which the date-sorted words
    // first brought them up.
    std::stable_sort(focus.begin(), focus.end(),
                     [](const auto &a, const auto &b) { return a.second.size() > b.second.size(); });
    return focus;
}

QVariant WordProgressStore::trendFor(const QString &word) const
{
    const std::optional<Trend> t = trend(word.toStdString());
    return t ? QVariant::fromValue(*t) : QVariant();
}

QVariantList WordProgressStore::soundFocusList() const
{
    QVariantList list;
    for (const auto &[phoneClass, words] : soundFocus()) {
        QStringList wordList;
        for (const std::string &word : words)
            wordList.append(QString::fromStdString(word));
        list.append(QVariantMap{{QStringLiteral("phoneClass"), QString::fromStdString(phoneClass)},
                                {QStringLiteral("words"), wordList}});
    }
    return list;
}

} // namespace quendal
