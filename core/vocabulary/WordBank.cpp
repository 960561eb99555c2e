#include "core/vocabulary/WordBank.h"
#include "core/text/UnicodeText.h"

#include <cmath>
#include <limits>

#include "core/json/StrictJson.h"
#include "core/vocabulary/SeededGenerator.h"

namespace quendal {
namespace {

using json::Json;

// A JSON number that is a whole number within the 64-bit range (2.0 counts, 2.5, 2^63 and true
// do not), by the strict decoder's rules.
std::optional<std::int64_t> wholeNumber(const Json &v)
{
    if (!v.is_number())
        return std::nullopt;
    try {
        return json::Node(v).as<std::int64_t>();
    } catch (const json::DecodeError &) {
        return std::nullopt;
    }
}

std::optional<WordBank::Entry> decodeRow(const Json &row)
{
    if (row.size() < 5 || !row[0].is_string() || !row[2].is_array())
        return std::nullopt;
    const auto level = wholeNumber(row[1]);
    const auto rank = wholeNumber(row[3]);
    const auto clip = wholeNumber(row[4]);
    if (!level || !rank || !clip)
        return std::nullopt;
    WordBank::Entry e;
    e.areas.reserve(row[2].size());
    for (const auto &a : row[2]) {
        const auto area = wholeNumber(a);
        if (!area)
            return std::nullopt;
        e.areas.push_back(*area);
    }
    e.word = row[0].get<std::string>();
    e.level = *level;
    e.rank = *rank;
    e.hasClip = *clip == 1;
    if (row.size() > 5 && row[5].is_string() && !row[5].get_ref<const std::string &>().empty())
        e.ipa = row[5].get<std::string>();
    return e;
}

bool inArea(const WordBank::Entry &e, std::optional<std::int64_t> area)
{
    if (!area)
        return true;
    for (std::int64_t a : e.areas)
        if (a == *area)
            return true;
    return false;
}

} // namespace

WordBank::LevelRange WordBank::levels(Tier tier)
{
    switch (tier) {
    case Tier::easy: return {1, 2};
    case Tier::medium: return {3, 3};
    case Tier::hard: return {4, 5};
    case Tier::all: return {1, 5};
    }
    return {1, 5};
}

WordBank WordBank::fromData(std::string_view data, std::string_view fileName)
{
    const auto fail = [&](std::string path, std::string problem) {
        throw json::DecodeError(std::move(path), std::move(problem), std::string(fileName));
    };
    Json doc;
    try {
        doc = json::parse(data);
    } catch (const json::DecodeError &e) {
        throw e.inFile(std::string(fileName));
    }
    if (!doc.is_object())
        fail({}, "expected an object");

    WordBank bank;
    const auto areas = doc.find("areas");
    if (areas == doc.end() || !areas->is_array())
        fail("areas", "expected an array of area names");
    for (const auto &a : *areas) {
        if (!a.is_string())
            fail("areas", "expected an array of area names");
        bank.m_areas.push_back(a.get<std::string>());
    }
    const auto words = doc.find("words");
    if (words == doc.end() || !words->is_array())
        fail("words", "expected an array of rows");
    for (const auto &row : *words)
        if (!row.is_array())
            fail("words", "expected an array of rows");
    if (const auto source = doc.find("source"); source != doc.end() && source->is_string())
        bank.m_source = source->get<std::string>();

    bank.m_entries.reserve(words->size());
    for (const auto &row : *words)
        if (auto entry = decodeRow(row))
            bank.m_entries.push_back(std::move(*entry));
    bank.m_index.reserve(bank.m_entries.size());
    for (std::size_t i = 0; i < bank.m_entries.size(); ++i)
        bank.m_index.insert_or_assign(text::toLower(bank.m_entries[i].word), i);
    return bank;
}

std::optional<std::string> WordBank::ipa(std::string_view word) const
{
    const auto it = m_index.find(text::toLower(word));
    if (it == m_index.end())
        return std::nullopt;
    return m_entries[it->second].ipa;
}

std::vector<WordBank::Entry> WordBank::entries(LevelRange levels, std::optional<std::int64_t> area, std::int64_t maxRank,
                                               bool clipsOnly) const
{
    std::vector<Entry> out;
    for (const auto &e : m_entries)
        if (levels.contains(e.level) && e.rank <= maxRank && inArea(e, area) && (!clipsOnly || e.hasClip))
            out.push_back(e);
    return out;
}

std::size_t WordBank::count(LevelRange levels, std::optional<std::int64_t> area) const
{
    std::size_t n = 0;
    for (const auto &e : m_entries)
        if (levels.contains(e.level) && inArea(e, area))
            ++n;
    return n;
}

std::vector<std::string> WordBank::pick(std::size_t count, LevelRange levels, std::optional<std::int64_t> area,
                                        std::int64_t maxRank, std::uint64_t seed) const
{
    // Shuffling pointers draws exactly as shuffling the entries would.
    std::vector<const Entry *> passed;
    for (const auto &e : m_entries)
        if (levels.contains(e.level) && e.rank <= maxRank && inArea(e, area))
            passed.push_back(&e);
    if (passed.empty())
        return {};
    SeededGenerator generator(seed);
    shuffleWith(passed, generator);
    if (passed.size() > count)
        passed.resize(count);
    std::vector<std::string> words;
    words.reserve(passed.size());
    for (const Entry *e : passed)
        words.push_back(e->word);
    return words;
}

std::uint64_t WordBank::daySeed(Instant date, const Calendar &calendar)
{
    const CivilDate d = calendar.date(date);
    const std::int64_t seed = std::int64_t{d.year} * 10000 + std::int64_t{d.month} * 100 + d.day;
    return seed < 0 ? 0 : static_cast<std::uint64_t>(seed);
}

} // namespace quendal
