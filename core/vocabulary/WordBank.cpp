#include "core/vocabulary/WordBank.h"
#include "core/text/UnicodeText.h"

#include <cmath>
#include <limits>

#include "core/json/QuickScan.h"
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

// One row of "words", [word, level, [areas], rank, clip, ipa?], told cell by cell by either
// reader. A row of fewer than five cells or with a cell out of shape is dropped; an IPA that is
// no text or empty is none, and cells after it are not looked at.
class RowReader {
public:
    bool atAreas() const { return m_cell == kAreas; }

    void text(std::string &&v)
    {
        if (m_cell == kWord)
            m_entry.word = std::move(v);
        else if (m_cell == kIpa && !v.empty())
            m_entry.ipa = std::move(v);
        else if (m_cell < kIpa)
            m_dropped = true;
        ++m_cell;
    }
    // A number; none when it is no whole 64-bit number.
    void number(std::optional<std::int64_t> whole)
    {
        if (m_cell < kIpa && (!whole || m_cell == kWord || m_cell == kAreas))
            m_dropped = true;
        else if (m_cell == kLevel)
            m_entry.level = *whole;
        else if (m_cell == kRank)
            m_entry.rank = *whole;
        else if (m_cell == kClip)
            m_entry.hasClip = *whole == 1;
        ++m_cell;
    }
    // Null, a boolean, an object, or an array anywhere but in the areas cell.
    void other()
    {
        if (m_cell < kIpa)
            m_dropped = true;
        ++m_cell;
    }
    // An element of the areas cell (an array); none when it is no whole 64-bit number.
    void area(std::optional<std::int64_t> whole)
    {
        if (whole)
            m_entry.areas.push_back(*whole);
        else
            m_dropped = true;
    }
    void endAreas() { ++m_cell; }

    std::optional<WordBank::Entry> finish()
    {
        if (m_dropped || m_cell < kIpa)
            return std::nullopt;
        return std::move(m_entry);
    }

private:
    enum Cell : std::size_t { kWord, kLevel, kAreas, kRank, kClip, kIpa };

    std::size_t m_cell = kWord;
    bool m_dropped = false;
    WordBank::Entry m_entry;
};

// What a word bank file holds, by either reader.
struct Contents {
    std::string source;
    std::vector<std::string> areas;
    std::vector<WordBank::Entry> entries;
};

std::optional<WordBank::Entry> decodeRow(const Json &row)
{
    RowReader reader;
    for (const Json &cell : row) {
        if (cell.is_string()) {
            reader.text(cell.get<std::string>());
        } else if (cell.is_number()) {
            reader.number(wholeNumber(cell));
        } else if (cell.is_array() && reader.atAreas()) {
            for (const Json &a : cell)
                reader.area(wholeNumber(a));
            reader.endAreas();
        } else {
            reader.other();
        }
    }
    return reader.finish();
}

Contents decodeTree(std::string_view data)
{
    const auto fail = [](std::string path, std::string problem) { throw json::DecodeError(std::move(path), std::move(problem)); };
    const Json doc = json::parse(data);
    if (!doc.is_object())
        fail({}, "expected an object");

    Contents out;
    const auto areas = doc.find("areas");
    if (areas == doc.end() || !areas->is_array())
        fail("areas", "expected an array of area names");
    for (const auto &a : *areas) {
        if (!a.is_string())
            fail("areas", "expected an array of area names");
        out.areas.push_back(a.get<std::string>());
    }
    const auto words = doc.find("words");
    if (words == doc.end() || !words->is_array())
        fail("words", "expected an array of rows");
    for (const auto &row : *words)
        if (!row.is_array())
            fail("words", "expected an array of rows");
    if (const auto source = doc.find("source"); source != doc.end() && source->is_string())
        out.source = source->get<std::string>();

    out.entries.reserve(words->size());
    for (const auto &row : *words)
        if (auto entry = decodeRow(row))
            out.entries.push_back(std::move(*entry));
    return out;
}

// Reads the common file from the parser's events straight into its contents. It stops at
// anything the tree reader would refuse or could read otherwise (another top-level shape, a
// repeated key, a nested value it does not look into), and the tree reader then decides.
class WordBankEvents : public json::SaxTypes {
public:
    bool null() { return other(); }
    bool boolean(bool) { return other(); }
    bool number_integer(number_integer_t v) { return number(v); }
    bool number_unsigned(number_unsigned_t v)
    {
        return number(v <= static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max())
                          ? std::optional<std::int64_t>(static_cast<std::int64_t>(v))
                          : std::nullopt);
    }
    bool number_float(number_float_t, const string_t &) { return false; } // the quick reader gives none
    bool binary(binary_t &) { return false; }

    bool string(string_t &v)
    {
        switch (m_place) {
        case Place::root:
            if (m_key == Key::source)
                m_out.source = std::move(v);
            return m_key != Key::areas && m_key != Key::words;
        case Place::areas: m_out.areas.push_back(std::move(v)); return true;
        case Place::row: m_row.text(std::move(v)); return true;
        case Place::rowAreas: m_row.area(std::nullopt); return true;
        default: return false;
        }
    }

    bool key(string_t &k)
    {
        m_key = k == "source" ? Key::source : k == "areas" ? Key::areas : k == "words" ? Key::words : Key::other;
        if (m_key == Key::other)
            return true;
        // The tree keeps the last of a repeated key.
        const auto bit = 1u << static_cast<unsigned>(m_key);
        if (m_seen & bit)
            return false;
        m_seen |= bit;
        return true;
    }

    bool start_object(std::size_t)
    {
        if (m_place != Place::start)
            return false;
        m_place = Place::root;
        return true;
    }
    // Only the root gets this far.
    bool end_object() { return (m_seen & kAreasAndWords) == kAreasAndWords; }

    bool start_array(std::size_t)
    {
        switch (m_place) {
        case Place::root:
            if (m_key != Key::areas && m_key != Key::words)
                return false;
            m_place = m_key == Key::areas ? Place::areas : Place::words;
            return true;
        case Place::words:
            m_row = RowReader{};
            m_place = Place::row;
            return true;
        case Place::row:
            if (!m_row.atAreas())
                return false;
            m_place = Place::rowAreas;
            return true;
        default: return false;
        }
    }

    bool end_array()
    {
        switch (m_place) {
        case Place::areas:
        case Place::words: m_place = Place::root; return true;
        case Place::row:
            if (auto entry = m_row.finish())
                m_out.entries.push_back(std::move(*entry));
            m_place = Place::words;
            return true;
        case Place::rowAreas:
            m_row.endAreas();
            m_place = Place::row;
            return true;
        default: return false;
        }
    }

    Contents take() { return std::move(m_out); }

private:
    enum class Place { start, root, areas, words, row, rowAreas };
    enum class Key : unsigned { source, areas, words, other };
    static constexpr unsigned kAreasAndWords = (1u << static_cast<unsigned>(Key::areas)) | (1u << static_cast<unsigned>(Key::words));

    // A whole number; none beyond the 64-bit range, as wholeNumber tells.
    bool number(std::optional<std::int64_t> whole)
    {
        switch (m_place) {
        case Place::root: return m_key != Key::areas && m_key != Key::words;
        case Place::row: m_row.number(whole); return true;
        case Place::rowAreas: m_row.area(whole); return true;
        default: return false;
        }
    }
    // Null or a boolean.
    bool other()
    {
        switch (m_place) {
        case Place::root: return m_key != Key::areas && m_key != Key::words;
        case Place::row: m_row.other(); return true;
        case Place::rowAreas: m_row.area(std::nullopt); return true;
        default: return false;
        }
    }

    Place m_place = Place::start;
    Key m_key = Key::other;
    unsigned m_seen = 0;
    RowReader m_row;
    Contents m_out;
};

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
    Contents contents;
    try {
        json::checkSize(data.size());
        if (WordBankEvents events; json::quickScan(data, events) == json::Scan::done)
            contents = events.take();
        else
            contents = decodeTree(data);
    } catch (const json::DecodeError &e) {
        throw e.inFile(std::string(fileName));
    }
    WordBank bank;
    bank.m_source = std::move(contents.source);
    bank.m_areas = std::move(contents.areas);
    bank.m_entries = std::move(contents.entries);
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
