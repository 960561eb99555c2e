// Decoding the compact vocabulary file. The "words" object (tens of thousands of records) is
// decoded straight from the parser's events, without building a document tree first; the small
// "languages" and "worlds" parts are captured as trees and decoded like any other record.
// The rules are the same either way: unknown keys ignored, null optional values absent, a
// missing required key or a value of the wrong type fails the whole file. A word record's keys,
// and the members they fill, are those of VocabEntry's field list.
#include "core/vocabulary/VocabularyFile.h"

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>
#include <type_traits>

#include "core/json/QuickScan.h"
#include "core/json/RecordFields.h"
#include "core/json/StrictJson.h"

namespace quendal {
namespace {

using json::DecodeError;
using json::Json;
using json::Node;

Topic decodeTopic(const Node &n, const std::string &worldId)
{
    Topic t;
    t.id = n.required<std::string>("id");
    t.world = worldId;
    t.titleDE = n.required<std::string>("de");
    t.titleEN = n.required<std::string>("en");
    int number = 0;
    t.lessons = n.at("lessons").mapArray([&](const Node &words) {
        ++number;
        return Lesson{t.id + "-" + std::to_string(number), t.id, number, words.as<std::vector<std::string>>()};
    });
    return t;
}

ThemeWorld decodeWorld(const Node &n)
{
    ThemeWorld w;
    w.id = n.required<std::string>("id");
    w.titleDE = n.required<std::string>("de");
    w.titleEN = n.required<std::string>("en");
    w.topics = n.at("topics").mapArray([&](const Node &t) { return decodeTopic(t, w.id); });
    return w;
}

// One scalar event of the parser.
struct Scalar {
    enum Kind { null, boolean, integer, unsignedInteger, fractional, string } kind;
    std::int64_t i = 0;
    std::uint64_t u = 0;
    double d = 0;
    std::string *text = nullptr; // the parser's buffer; may be moved from
};

// The scalar as a tree value; a string is moved out of the parser's buffer.
Json toJson(const Scalar &s)
{
    switch (s.kind) {
    case Scalar::null: return nullptr;
    case Scalar::boolean: return s.i != 0;
    case Scalar::integer: return s.i;
    case Scalar::unsignedInteger: return s.u;
    case Scalar::fractional: return s.d;
    case Scalar::string: return std::move(*s.text);
    }
    return nullptr;
}

// What the strict decoders say of a value they refuse as a T (empty when they take it).
template <class T> std::string refusal(const Json &v)
{
    try {
        (void)Node(v).as<T>();
    } catch (const DecodeError &e) {
        return e.problem();
    }
    return {};
}

const char *typeName(Scalar::Kind k) // as the strict decoders name a value's type
{
    switch (k) {
    case Scalar::null: return "null";
    case Scalar::boolean: return "boolean";
    case Scalar::integer:
    case Scalar::unsignedInteger: return "an integer";
    case Scalar::fractional: return "number";
    case Scalar::string: return "string";
    }
    return "value";
}

// Builds a document tree from events, for the small parts of the file.
class TreeCapture {
public:
    void open(bool object)
    {
        Json *slot = place(object ? Json::object() : Json::array());
        m_stack.push_back(slot);
    }
    // True when the captured value is complete.
    bool close()
    {
        m_stack.pop_back();
        return m_stack.empty();
    }
    void key(std::string &k) { m_key = std::move(k); }
    void scalar(const Scalar &s) { place(toJson(s)); }
    Json take()
    {
        m_stack.clear();
        return std::move(m_root);
    }

private:
    Json *place(Json v)
    {
        if (m_stack.empty()) {
            m_root = std::move(v);
            return &m_root;
        }
        Json &parent = *m_stack.back();
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        Json &slot = parent[m_key];
        slot = std::move(v);
        return &slot;
    }

    Json m_root;
    std::vector<Json *> m_stack;
    std::string m_key;
};

// A word record's keys come from VocabEntry's field list, in the order they are judged when
// several are wrong. Each is a text or an integer; the word itself is the record's key in
// "words" and has no slot.
using EntryFields = decltype(VocabEntry::fields());
constexpr std::size_t kFieldCount = std::tuple_size_v<EntryFields>;
constexpr std::size_t kNoField = kFieldCount;

struct FieldRule {
    std::string_view key;
    bool integer = false;  // else text
    bool required = false; // else absent or null is none
    bool filed = false;    // the word: no key of its own
};

template <class F> constexpr FieldRule ruleOf(const F &f)
{
    using Member = typename F::Member;
    if constexpr (json::isFiledUnder<F>)
        return {f.key, false, false, true};
    else if constexpr (json::isLenient<F>)
        return {f.key, false, false};
    else if constexpr (std::is_same_v<Member, int>)
        return {f.key, true, true};
    else if constexpr (std::is_same_v<Member, std::string>)
        return {f.key, false, true};
    else {
        static_assert(std::is_same_v<Member, std::optional<std::string>>,
                      "a word record's fields are texts, integers, lenient enumerations or its word");
        return {f.key, false, false};
    }
}

constexpr auto kRules = std::apply([](const auto &...f) { return std::array<FieldRule, kFieldCount>{ruleOf(f)...}; },
                                   VocabEntry::fields());

// Single-character keys, met for nearly every member of the file, by their character.
constexpr auto kByCharacter = [] {
    std::array<std::size_t, 128> table{};
    table.fill(kNoField);
    for (std::size_t i = 0; i < kFieldCount; ++i)
        if (kRules[i].key.size() == 1 && static_cast<unsigned char>(kRules[i].key[0]) < 128)
            table[static_cast<unsigned char>(kRules[i].key[0])] = i;
    return table;
}();

std::size_t fieldOf(std::string_view key)
{
    if (key.size() == 1)
        return static_cast<unsigned char>(key[0]) < 128 ? kByCharacter[static_cast<unsigned char>(key[0])] : kNoField;
    for (std::size_t i = 0; i < kFieldCount; ++i)
        if (!kRules[i].filed && kRules[i].key == key)
            return i;
    return kNoField;
}

// The strict decoders' problem with a value of the wrong type for a field.
std::string typeProblem(std::size_t f, const Json &found)
{
    return kRules[f].integer ? refusal<int>(found) : refusal<std::string>(found);
}

// One word record while its members arrive. A repeated key replaces the earlier value, its
// problem included, as in a document tree; problems are judged when the record is complete.
struct Record {
    std::optional<std::string> texts[kFieldCount];
    std::optional<int> integers[kFieldCount];
    std::optional<std::string> problems[kFieldCount];

    bool has(std::size_t f) const { return kRules[f].integer ? integers[f].has_value() : texts[f].has_value(); }
    void clear(std::size_t f)
    {
        texts[f].reset();
        integers[f].reset();
        problems[f].reset();
    }

    // Moves field `f`'s value into its member of `e`.
    template <class F> void take(VocabEntry &e, const F &field, std::size_t f, const std::string &word)
    {
        using Member = typename F::Member;
        if constexpr (json::isFiledUnder<F>)
            e.*field.member = word;
        else if constexpr (json::isLenient<F>) {
            if (texts[f])
                e.*field.member = enumFromRaw<typename Member::value_type>(*texts[f]);
        } else if constexpr (std::is_same_v<Member, int>)
            e.*field.member = *integers[f];
        else if constexpr (std::is_same_v<Member, std::string>)
            e.*field.member = std::move(*texts[f]);
        else
            e.*field.member = std::move(texts[f]);
    }
};

// A required top-level value: whether it was met, and what was wrong with it (last one wins).
struct TopValue {
    bool seen = false;
    std::optional<DecodeError> error;
    void start()
    {
        seen = true;
        error.reset();
    }
};

// Turns the parser's events into a vocabulary. Every problem of content is kept until the
// document has been read, so a syntax error anywhere is reported first and problems come in
// the order the file's parts are decoded: languages, worlds, words (by word, a record by key).
class VocabularyEvents : public json::SaxTypes {
public:
    bool null() { return scalar({Scalar::null}); }
    bool boolean(bool v) { return scalar({Scalar::boolean, v ? 1 : 0}); }
    bool number_integer(number_integer_t v) { return scalar({Scalar::integer, v}); }
    bool number_unsigned(number_unsigned_t v) { return scalar({Scalar::unsignedInteger, 0, v}); }
    bool number_float(number_float_t v, const string_t &) { return scalar({Scalar::fractional, 0, 0, v}); }
    bool string(string_t &v) { return scalar({Scalar::string, 0, 0, 0, &v}); }
    bool binary(binary_t &) { return true; } // JSON text has none
    bool start_object(std::size_t) { return open(true); }
    bool start_array(std::size_t) { return open(false); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(string_t &k);
    bool parse_error(std::size_t position, const std::string &, const nlohmann::detail::exception &e)
    {
        throw json::syntaxError(position, e);
    }

    Vocabulary finish();

private:
    enum class Phase { start, root, capture, words, record, skip, done };

    bool scalar(const Scalar &s);
    bool open(bool object);
    bool close();

    std::string recordPath() const { return "words." + m_word; }
    void skip(Phase back)
    {
        m_skipDepth = 1;
        m_skipBack = back;
        m_phase = Phase::skip;
    }
    // A top-level key the file must have (null for any other).
    TopValue *topValue()
    {
        if (m_topKey == "languages")
            return &m_languages;
        if (m_topKey == "worlds")
            return &m_worlds;
        if (m_topKey == "words")
            return &m_words;
        return nullptr;
    }
    void startTopValue(TopValue &v);
    void recordValue(const Scalar &s);
    void finishRecord();
    void wordFailed(std::string problem, std::string path = {});

    Phase m_phase = Phase::start;
    std::optional<DecodeError> m_rootError;
    std::string m_topKey;
    TopValue m_languages, m_worlds, m_words;
    std::optional<Json> m_languagesTree, m_worldsTree;
    TreeCapture m_capture;
    int m_skipDepth = 0;
    Phase m_skipBack = Phase::root;

    std::string m_word;
    std::size_t m_field = kNoField;
    Record m_record;
    Vocabulary::Entries m_entries;
    std::map<std::string, DecodeError> m_failedWords; // by word, so the first in key order is reported
};

bool VocabularyEvents::key(string_t &k)
{
    switch (m_phase) {
    case Phase::root: m_topKey = std::move(k); break;
    case Phase::capture: m_capture.key(k); break;
    case Phase::words: m_word = std::move(k); break;
    case Phase::record:
        m_field = fieldOf(k);
        if (m_field != kNoField)
            m_record.clear(m_field);
        break;
    default: break;
    }
    return true;
}

void VocabularyEvents::startTopValue(TopValue &v)
{
    v.start();
    if (&v == &m_languages)
        m_languagesTree.reset();
    else if (&v == &m_worlds)
        m_worldsTree.reset();
    else {
        m_entries.clear();
        m_failedWords.clear();
    }
}

void VocabularyEvents::wordFailed(std::string problem, std::string path)
{
    m_entries.erase(m_word);
    m_failedWords.insert_or_assign(m_word, DecodeError(path.empty() ? recordPath() : std::move(path), std::move(problem)));
}

bool VocabularyEvents::scalar(const Scalar &s)
{
    switch (m_phase) {
    case Phase::start:
        m_rootError = DecodeError({}, std::string("expected an object, found ") + typeName(s.kind));
        m_phase = Phase::done;
        break;
    case Phase::root:
        if (TopValue *v = topValue()) {
            startTopValue(*v);
            v->error = DecodeError(m_topKey, v == &m_words ? std::string("expected an object, found ") + typeName(s.kind) : "expected an array");
        }
        break;
    case Phase::capture: m_capture.scalar(s); break;
    case Phase::words: wordFailed(std::string("expected an object, found ") + typeName(s.kind)); break;
    case Phase::record: recordValue(s); break;
    default: break;
    }
    return true;
}

bool VocabularyEvents::open(bool object)
{
    const char *found = object ? "object" : "array";
    switch (m_phase) {
    case Phase::start:
        if (!object) {
            m_rootError = DecodeError({}, "expected an object, found array");
            skip(Phase::done);
        } else {
            m_phase = Phase::root;
        }
        break;
    case Phase::root:
        if (TopValue *v = topValue()) {
            startTopValue(*v);
            const bool wantObject = v == &m_words;
            if (object != wantObject) {
                v->error = DecodeError(m_topKey, wantObject ? std::string("expected an object, found ") + found : "expected an array");
                skip(Phase::root);
            } else if (wantObject) {
                m_phase = Phase::words;
            } else {
                m_capture.open(false);
                m_phase = Phase::capture;
            }
        } else {
            skip(Phase::root);
        }
        break;
    case Phase::capture: m_capture.open(object); break;
    case Phase::words:
        if (!object) {
            wordFailed("expected an object, found array");
            skip(Phase::words);
        } else {
            m_record = {};
            m_phase = Phase::record;
        }
        break;
    case Phase::record:
        if (m_field != kNoField)
            m_record.problems[m_field] = typeProblem(m_field, object ? Json::object() : Json::array());
        skip(Phase::record);
        break;
    case Phase::skip: ++m_skipDepth; break;
    case Phase::done: break;
    }
    return true;
}

bool VocabularyEvents::close()
{
    switch (m_phase) {
    case Phase::root: m_phase = Phase::done; break;
    case Phase::capture:
        if (m_capture.close()) {
            (m_topKey == "languages" ? m_languagesTree : m_worldsTree) = m_capture.take();
            m_phase = Phase::root;
        }
        break;
    case Phase::words: m_phase = Phase::root; break;
    case Phase::record:
        finishRecord();
        m_phase = Phase::words;
        break;
    case Phase::skip:
        if (--m_skipDepth == 0)
            m_phase = m_skipBack;
        break;
    default: break;
    }
    return true;
}

void VocabularyEvents::recordValue(const Scalar &s)
{
    if (m_field == kNoField)
        return;
    auto &problem = m_record.problems[m_field];
    if (!kRules[m_field].integer) {
        if (s.kind == Scalar::string)
            m_record.texts[m_field] = std::move(*s.text);
        else if (s.kind != Scalar::null || kRules[m_field].required) // a null optional is absent
            problem = typeProblem(m_field, toJson(s));
        return;
    }
    auto &value = m_record.integers[m_field];
    if (s.kind == Scalar::integer && s.i >= std::numeric_limits<int>::min() && s.i <= std::numeric_limits<int>::max()) {
        value = static_cast<int>(s.i); // the common case, without a detour
        return;
    }
    // Anything else by the strict decoder itself: its rules and its messages.
    try {
        value = Node(toJson(s)).as<int>();
    } catch (const DecodeError &e) {
        problem = e.problem();
    }
}

void VocabularyEvents::finishRecord()
{
    for (std::size_t f = 0; f < kFieldCount; ++f) {
        if (kRules[f].filed)
            continue;
        if (m_record.problems[f])
            return wordFailed(std::move(*m_record.problems[f]), recordPath() + "." + std::string(kRules[f].key));
        if (kRules[f].required && !m_record.has(f))
            return wordFailed("missing required key", recordPath() + "." + std::string(kRules[f].key));
    }
    VocabEntry e;
    std::size_t f = 0;
    json::forEachField<VocabEntry>([&](const auto &field) { m_record.take(e, field, f++, m_word); });
    if (!m_failedWords.empty())
        m_failedWords.erase(m_word);
    m_entries.insert_or_assign(std::move(m_word), std::move(e));
}

Vocabulary VocabularyEvents::finish()
{
    if (m_rootError)
        throw *m_rootError;
    const auto check = [](const TopValue &v, const char *key) {
        if (v.error)
            throw *v.error;
        if (!v.seen)
            throw DecodeError(key, "missing required key");
    };
    check(m_languages, "languages");
    auto languages = Node(*m_languagesTree, "languages").as<std::vector<NativeLanguage>>();
    check(m_worlds, "worlds");
    auto worlds = Node(*m_worldsTree, "worlds").mapArray(decodeWorld);
    check(m_words, "words");
    if (!m_failedWords.empty())
        throw m_failedWords.begin()->second;
    return Vocabulary(std::move(worlds), std::move(m_entries), std::move(languages));
}

} // namespace

Vocabulary VocabularyFile::read(std::string_view data, std::string_view fileName)
{
    try {
        json::checkSize(data.size());
        if (VocabularyEvents events; json::quickScan(data, events) != json::Scan::declined)
            return events.finish();
        json::checkLimits(data);
        VocabularyEvents events;
        Json::sax_parse(data.begin(), data.end(), &events);
        return events.finish();
    } catch (const DecodeError &e) {
        throw e.inFile(std::string(fileName));
    }
}

} // namespace quendal
