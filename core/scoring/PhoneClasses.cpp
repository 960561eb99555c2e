/*
 * Reduces recognizer tokens to phone classes and gives classes their display texts. The group
 * tables are written class by class; formIndex turns them round into form-to-class lookups, which
 * phoneClass consults once the marks are stripped. Tables and lookups are function-local statics,
 * built on first use and only read afterwards, so callers need no setup step. The label functions
 * stand apart: they expect a finished class, not a token, and fall back from the language's table
 * to the German one and then to the class text.
 */
#include "core/scoring/PhoneClasses.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "core/text/UnicodeText.h"

namespace quendal::PhonemeScoring {
namespace {

using Group = std::pair<const char *, std::vector<const char *>>;

// Shared by German and English. No form is listed twice, and every long form sits with
// its short form, so a lookup never depends on the order of the groups.
const std::vector<Group> &baseGroups()
{
    // Forms are matched byte for byte against NFC text, so an entry in another normal form would
    // not be found.
    static const std::vector<Group> groups{
        {"u", {"u", "uː", "ʊ"}},
        {"y", {"y", "yː", "\u028F"}},
        {"o", {"o", "oː", "ɔ"}},
        {"ø", {"ø", "øː", "œ"}},
        {"i", {"i", "iː", "ɪ"}},
        {"e", {"e", "eː", "ɛ", "ɛː"}},
        {"a", {"a", "aː", "\u0251", "\u0251ː"}},
        {"ə", {"ə"}},
        {"\u0250", {"\u0250", "\u025C", "ʌ", "\u025A", "\u025D"}},
        {"r", {"r", "\u027E", "\u0281", "\u0280", "\u0279"}},
        {"ç", {"ç"}},
        {"x", {"x", "\u03C7"}},
        {"ʃ", {"ʃ"}},
        {"s", {"s"}},
        {"z", {"z"}},
        {"t", {"t", "tʰ", "\u0294"}},
        {"d", {"d"}},
        {"k", {"k", "kʰ"}},
        {"g", {"g", "\u0261"}},
        {"p", {"p", "pʰ"}},
        {"b", {"b"}},
        {"m", {"m"}},
        {"n", {"n"}},
        {"ŋ", {"ŋ"}},
        {"l", {"l"}},
        {"f", {"f"}},
        {"v", {"v"}},
        {"h", {"h"}},
        {"j", {"j"}},
        {"ts", {"ts"}},
        {"pf", {"pf"}},
        {"tʃ", {"tʃ"}},
        {"aɪ", {"aɪ"}},
        {"aʊ", {"aʊ"}},
        {"θ", {"θ"}},
        {"ð", {"ð"}},
        {"ʒ", {"ʒ"}},
        {"w", {"w"}},
        {"dʒ", {"dʒ"}},
        {"æ", {"æ"}},
        {"eɪ", {"eɪ"}},
        {"ɔʏ", {"ɔʏ", "ɔɪ", "oʏ", "ɔø"}},
        {"oʊ", {"oʊ", "əʊ"}},
    };
    return groups;
}

// Persian tells ɑ from a and ʔ from t, and gathers the uvular and velar fricatives in q.
const std::vector<Group> &persianGroups()
{
    // A group named like a shared one replaces it whole, so a and t must repeat the shared forms
    // they keep; what they omit (ɑ, ʔ) is free for a class of its own.
    static const std::vector<Group> groups{
        {"a", {"a", "aː", "æ"}},
        {"\u0251", {"\u0251", "\u0251ː", "\u0252"}},
        {"q", {"q", "qː", "ɣ", "\u0262"}},
        {"\u0294", {"\u0294", "ʕ"}},
        {"t", {"t", "tʰ"}},
    };
    return groups;
}

bool isPersian(std::string_view language) { return language == "fa"; }

bool isMarkToStrip(char32_t c)
{
    // Aspiration (ʰ) is not stripped, which is why tʰ, kʰ and pʰ are listed as forms in the
    // groups.
    switch (c) {
    case U'\u02C8': // primary stress
    case U'\u02CC': // secondary stress
    case U'\u02D0': // long
    case U'\u02D1': // half long
    case U'.':
    case U'1':
    case U'2':
    case U'3':
    case U'4':
    case U'5':
    case U'\u032A': // dental bridge below
        return true;
    default:
        return false;
    }
}

ClassGroups toClassGroups(const std::vector<Group> &groups)
{
    ClassGroups out;
    for (const auto &[name, members] : groups)
        out[name] = std::set<std::string>(members.begin(), members.end());
    return out;
}

using FormIndex = std::unordered_map<std::string, std::string>;

FormIndex formIndex(const ClassGroups &groups)
{
    FormIndex out;
    // emplace keeps the first class that claims a form, and the map runs in byte order of class
    // names. In the merged Persian groups æ is a form of both a and æ, and a comes first.
    for (const auto &[name, members] : groups)
        for (const auto &form : members)
            out.emplace(form, name);
    return out;
}

const FormIndex &baseIndex()
{
    static const FormIndex index = formIndex(classGroups("de"));
    return index;
}

// Holds Persian's own groups without the shared ones, so phoneClass can ask them before the merged
// index.
const FormIndex &persianExtraIndex()
{
    static const FormIndex index = formIndex(toClassGroups(persianGroups()));
    return index;
}

const FormIndex &persianIndex()
{
    static const FormIndex index = formIndex(classGroups("fa"));
    return index;
}

// The pointer leads into the index itself, so it is valid only as long as that index lives and
// stays unchanged; the static ones here do.
const std::string *find(const FormIndex &index, const std::string &form)
{
    auto it = index.find(form);
    return it == index.end() ? nullptr : &it->second;
}

} // namespace

const ClassGroups &classGroups(std::string_view language)
{
    static const ClassGroups base = toClassGroups(baseGroups());
    // Copies base while being built, so base has to be declared first. Assigning by name
    // overwrites: Persian a ends up as a, aː and æ, without the shared group's ɑ and ɑː.
    static const ClassGroups persian = [] {
        ClassGroups out = base;
        for (const auto &[name, members] : persianGroups())
            out[name] = std::set<std::string>(members.begin(), members.end());
        return out;
    }();
    return isPersian(language) ? persian : base;
}

std::string phoneClass(std::string_view token, std::string_view language)
{
    std::u32string stripped;
    for (char32_t c : text::toCodePoints(token))
        if (!isMarkToStrip(c))
            stripped.push_back(c);
    // An empty token also ends here and returns empty text, which ClassMap takes as no class.
    if (stripped.empty())
        return std::string(token);

    // Normalized after stripping, since removing a mark can bring together a letter and an accent
    // that now compose. For example, ˈɑː becomes ɑ, which is class a in German but class ɑ in
    // Persian.
    const std::string bare = text::nfc(text::fromCodePoints(stripped));
    const std::string given = text::nfc(token);
    // Persian's own groups win over the shared ones (æ is an a there, not a class of its own).
    if (isPersian(language)) {
        const FormIndex &extra = persianExtraIndex();
        if (const auto *c = find(extra, bare))
            return *c;
        if (const auto *c = find(extra, given))
            return *c;
    }
    const FormIndex &index = isPersian(language) ? persianIndex() : baseIndex();
    if (const auto *c = find(index, bare))
        return *c;
    if (const auto *c = find(index, given))
        return *c;
    // Unknown tokens that differ only in stripped marks still share a class: ɲ and ɲː both give ɲ.
    return bare;
}

// ClassMap asks this before phoneClass, which would otherwise hand back <pad> as a class of its
// own.
bool isSpecialToken(std::string_view token)
{
    return token == "<pad>" || token == "<s>" || token == "</s>" || token == "<unk>" || token == "|";
}

std::string label(std::string_view phoneClass)
{
    static const std::unordered_map<std::string_view, std::string_view> german{
        {"y", "ü"},
        {"ø", "ö"},
        {"ə", "unstressed e at the end"},
        {"\u0250", "-er ending"},
        {"ç", "ich sound (ch)"},
        {"x", "ach sound (ch)"},
        {"ʃ", "sch"},
        {"v", "w"},
        {"ts", "z (ts)"},
        {"tʃ", "tsch"},
        {"ŋ", "ng"},
        {"aɪ", "ei"},
        {"aʊ", "au"},
        {"ɔʏ", "eu"},
        {"z", "voiced s"},
    };
    auto it = german.find(phoneClass);
    return std::string(it == german.end() ? phoneClass : it->second);
}

std::optional<std::string> ownLabel(std::string_view phoneClass, std::string_view language)
{
    static const std::unordered_map<std::string_view, std::string_view> persian{
        {"q", "gh (ق / غ)"},
        {"x", "kh (خ)"},
        {"\u0294", "ع / hamze"},
        {"ʒ", "zh (ژ)"},
        {"\u0251", "long â"},
        {"a", "short a"},
        {"h", "h (ه)"},
    };
    // v is listed although its label is the same text: without the entry, label would fall back to
    // the German table and show w.
    static const std::unordered_map<std::string_view, std::string_view> english{
        {"θ", "th (think)"},
        {"ð", "th (this)"},
        {"w", "w"},
        {"v", "v"},
        {"æ", "a (bad)"},
        {"e", "e (bed)"},
        {"dʒ", "j (jam)"},
        {"r", "r"},
        {"ʃ", "sh"},
        {"tʃ", "ch"},
    };
    // German and unknown codes get no table, so the caller can tell a language's own label from a
    // fallback.
    const auto *table = language == "fa" ? &persian : language == "en" ? &english : nullptr;
    if (table) {
        auto it = table->find(phoneClass);
        if (it != table->end())
            return std::string(it->second);
    }
    return std::nullopt;
}

std::string label(std::string_view phoneClass, std::string_view language)
{
    // For tʃ, English shows its own ch, while Persian has no entry and shows the German tsch.
    return ownLabel(phoneClass, language).value_or(label(phoneClass));
}

} // namespace quendal::PhonemeScoring
