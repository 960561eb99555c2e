// The vocabulary file is decoded from the parser's events; every other file goes through the
// strict JSON helpers on a document tree. Both must apply one set of rules: fed the same
// malformed and edge numbers, strings and nestings they keep the same words or fail at the
// same key path with the same problem.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "core/json/RecordFields.h"
#include "core/json/StrictJson.h"
#include "core/vocabulary/VocabularyFile.h"

namespace quendal {
namespace {

using json::Node;

// The words of a vocabulary file decoded on a document tree by VocabEntry's field list, which
// judges the fields in the order the streaming decoder does. Languages and worlds are left to
// the shared decoders both use; here they only have to be arrays.
struct TreeWords {
    std::map<std::string, VocabEntry> entries;

    static TreeWords decode(const Node &n)
    {
        n.at("languages").mapArray([](const Node &) { return 0; });
        n.at("worlds").mapArray([](const Node &) { return 0; });
        TreeWords out;
        n.at("words").forEachMember([&](const std::string &word, const Node &r) {
            out.entries.insert_or_assign(word, json::decodeFiled<VocabEntry>(word, r));
        });
        return out;
    }
};

// What a decoder made of a file: its words in key order, or where and why it failed.
struct Failure {
    std::string path, problem;
    bool operator==(const Failure &) const = default;
};
using Outcome = std::variant<std::map<std::string, VocabEntry>, Failure>;

std::string describe(const Outcome &o)
{
    if (const auto *f = std::get_if<Failure>(&o))
        return "fails at \"" + f->path + "\": " + f->problem;
    std::string out = "decodes";
    for (const auto &[word, e] : std::get<0>(o))
        out += " " + word + "(s=" + e.partOfSpeech + " r=" + std::to_string(e.rank) + " p=" + e.plural.value_or("-") + ")";
    return out;
}

template <class Decode> Outcome outcomeOf(Decode &&decode)
{
    try {
        return decode();
    } catch (const json::DecodeError &e) {
        return Failure{e.path(), e.problem()};
    }
}

Outcome streamed(const std::string &text)
{
    return outcomeOf([&] {
        const auto v = VocabularyFile::read(text, "vocab_de.json");
        return std::map<std::string, VocabEntry>(v.entries().begin(), v.entries().end());
    });
}

Outcome strict(const std::string &text)
{
    return outcomeOf([&] { return json::decodeDocument<TreeWords>(text, "vocab_de.json").entries; });
}

std::string withWords(const std::string &words) { return R"({"languages": [], "worlds": [], "words": )" + words + "}"; }
std::string withRecord(const std::string &record) { return withWords(R"({"Hund": )" + record + "}"); }
std::string withRank(const std::string &rank) { return withRecord(R"({"s": "n", "r": )" + rank + "}"); }
std::string withPlural(const std::string &plural) { return withRecord(R"({"s": "n", "r": 1, "p": )" + plural + "}"); }

TEST(VocabularyDecoders, AgreeOnEdgeNumbers)
{
    const char *numbers[] = {
        "0", "-0", "1.0", "-1.0", "1e2", "1E+2", "100e-2", "2147483647", "2147483648", "-2147483648", "-2147483649",
        "9223372036854775807", "9223372036854775808", "-9223372036854775808", "-9223372036854775809",
        "18446744073709551615", "18446744073709551616", "1e19", "-1e19", "9.2e18", "9.3e18", "1.5", "-0.0", "1e-300",
        "4.9e-324", "1e308", "1e309", "1e400", "-1e400", "01", "+1", ".5", "1.", "1e", "0x10", "NaN", "Infinity",
        "-", "\"1\"", "true", "false", "null", "[]", "{}", "[1]", "{\"r\": 1}",
    };
    for (const char *n : numbers) {
        for (const auto &text : {withRank(n), withPlural(n)}) {
            const Outcome a = streamed(text), b = strict(text);
            EXPECT_EQ(a, b) << text << "\n  streamed: " << describe(a) << "\n  strict:   " << describe(b);
        }
    }
}

TEST(VocabularyDecoders, AgreeOnEdgeStrings)
{
    const char *strings[] = {
        R"("")", R"("n")", R"("\u0000")", R"("\"\\\/\b\f\n\r\t")", R"("\ud83d\ude00")", R"("\ud800")", R"("\udc00x")",
        R"("\ud83d\u0041")", R"("\u00e4")", "\"ä\"", "\"\xff\"", "\"\xc3\"", "\"\xed\xa0\x80\"", "\"a\tb\"", "\"a\nb\"",
        R"("\x41")", R"("\u12")", R"("unclosed)", "'single'", R"("der")", R"("A1")", R"("XX")",
    };
    for (const char *s : strings) {
        const std::string record = std::string(R"({"s": )") + s + R"(, "r": 1, "a": )" + s + R"(, "c": )" + s + R"(, "etl": )" + s + "}";
        for (const auto &text : {withRecord(record), withPlural(s), withRank(s)}) {
            const Outcome a = streamed(text), b = strict(text);
            EXPECT_EQ(a, b) << text << "\n  streamed: " << describe(a) << "\n  strict:   " << describe(b);
        }
    }
}

TEST(VocabularyDecoders, AgreeOnNestingsAndShapes)
{
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    const std::string texts[] = {
        // The record and its members.
        withRecord(R"({"s": "n", "r": 1, "x": {"y": [[[{"z": null}]]]}})"),
        withRecord(R"({"s": "n", "r": 1, "x": )" + deep + "}"),
        withRecord(R"({"s": "n", "r": 1, "p": [[]]})"),
        withRecord(R"({"s": {"s": "n"}, "r": 1})"),
        withRecord(R"({"s": "n", "r": {"r": 1}})"),
        withRecord(R"({"s": [], "r": [], "p": {}})"),
        withRecord(R"({"s": "n", "r": 1, "p": 1, "p": "Hunde"})"),
        withRecord(R"({"s": "n", "r": 1, "p": "Hunde", "p": 1})"),
        withRecord(R"({"s": "n", "r": 1, "r": null})"),
        withRecord(R"({"s": "n", "r": 1, "a": null, "c": null, "tl": null})"),
        withRecord(R"({"s": null, "r": 1})"),
        withRecord(R"({})"),
        withRecord(R"([])"),
        withRecord(R"([{"s": "n", "r": 1}])"),
        withRecord(R"("Hund")"),
        withRecord(R"(null)"),
        withRecord(R"(7)"),
        withRecord(deep),
        // The words object and the order failures are reported in.
        withWords(R"({"b": {"r": 1}, "a": {"s": 1}})"),
        withWords(R"({"b": {"s": "n", "r": 1}, "a": {"s": "n", "r": 2}, "b": {"s": "v", "r": 3}})"),
        withWords(R"({"a": {"s": 1}, "a": {"s": "n", "r": 1}})"),
        withWords(R"({"a": {"s": "n", "r": 1}, "a": []})"),
        withWords(R"({"": {"s": "n", "r": 1}, "a.b": {"s": "n", "r": 1}})"),
        withWords("[]"),
        withWords("null"),
        withWords("1.5"),
        withWords("{}"),
        withWords(deep),
        // The top level.
        R"({"languages": [], "worlds": []})",
        R"({"languages": [], "words": {}})",
        R"({"worlds": [], "words": {}})",
        R"({"languages": {}, "worlds": [], "words": {"a": {"s": 1}}})",
        R"({"languages": null, "worlds": [], "words": {}})",
        R"({"languages": [], "worlds": 3, "words": {}})",
        R"({"languages": [], "worlds": [], "words": {}, "words": {"a": {"r": 1}}})",
        R"({"languages": [], "worlds": [], "words": {"a": {"r": 1}}, "words": {}})",
        R"({"languages": [], "worlds": [], "words": {}, "other": [{"x": [1, {"y": {}}]}]})",
        "[]", "{}", "null", "\"text\"", "12", "true", "",
        // Broken syntax anywhere.
        withRecord(R"({"s": "n", "r": 1,})"),
        withRecord(R"({"s": "n" "r": 1})"),
        withWords(R"({"a": {"s": "n", "r": 1}})") + " x",
        withWords(R"({"a": {"s": "n", "r": 1})"),
        withRecord(R"({"s": "n", "r": 1)"),
        withRecord(R"({s: "n", "r": 1})"),
        withRecord(R"({"s": "n", "r": 1} // comment)"),
        withRecord(std::string(100, '[')),
    };
    for (const auto &text : texts) {
        const Outcome a = streamed(text), b = strict(text);
        EXPECT_EQ(a, b) << text << "\n  streamed: " << describe(a) << "\n  strict:   " << describe(b);
    }
}

} // namespace
} // namespace quendal
