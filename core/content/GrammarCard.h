#pragma once
// One exercise card of a grammar topic. Seven kinds share one flat record; each kind
// reads its own subset of the optional fields, and the derived values below give the
// screens the prompt, the solution, the choices and the right choice of any card.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/RecordFields.h"
#include "core/json/StrictJson.h"

namespace quendal {

// `case` is a C++ keyword, so that case is spelt `case_`; its text is still "case".
enum class GrammarCardKind { case_, ending, pronoun, choose, order, truefalse, compare };

template <>
inline constexpr EnumNames<GrammarCardKind, 7> enumNames<GrammarCardKind>{
    "card kind",
    {{{GrammarCardKind::case_, "case"},
      {GrammarCardKind::ending, "ending"},
      {GrammarCardKind::pronoun, "pronoun"},
      {GrammarCardKind::choose, "choose"},
      {GrammarCardKind::order, "order"},
      {GrammarCardKind::truefalse, "truefalse"},
      {GrammarCardKind::compare, "compare"}}}};

inline constexpr std::array<GrammarCardKind, 7> kAllGrammarCardKinds = enumCases<GrammarCardKind>();

inline std::string_view rawValue(GrammarCardKind kind) { return enumText(kind); }
// Only the seven exact texts ("Case" gives none).
inline std::optional<GrammarCardKind> grammarCardKindFromRaw(std::string_view raw)
{
    return enumFromRaw<GrammarCardKind>(raw);
}

struct GrammarCard {
    std::string id;
    GrammarCardKind type = GrammarCardKind::case_;
    std::string why;
    std::optional<std::string> text;
    std::optional<std::string> span;
    std::optional<std::vector<std::string>> options;
    std::optional<std::int64_t> answer;
    std::optional<std::string> full;
    std::optional<std::string> after;
    std::optional<std::vector<std::string>> chunks;
    std::optional<bool> correct;
    std::optional<std::string> fix;
    std::optional<std::string> situation;
    std::optional<std::string> a;
    std::optional<std::string> b;
    std::optional<std::string> audio;
    std::optional<std::string> audioAfter;
    std::optional<std::string> audioFix;
    std::optional<std::string> audioSituation;
    std::optional<std::string> audioA;
    std::optional<std::string> audioB;

    // The sentence above the question: the situation, else the text, else empty.
    std::string promptText() const;
    // The clip of that sentence: the situation's clip, else `audio`.
    std::optional<std::string> promptAudio() const;
    // The complete correct sentence for the card's kind; empty when its field is absent.
    std::string solutionText() const;
    // The clip of the solution sentence; absent when its field is absent.
    std::optional<std::string> solutionAudio() const;
    // The answer choices in display order (empty for `order`, always two for
    // `truefalse` and `compare`).
    std::vector<std::string> choices() const;
    // The index a picked choice must equal to be right. Taken from the file as it
    // stands, so it may lie outside `choices()`; never use it to index them.
    std::int64_t correctIndex() const;
    // The right entry of `choices()`, or none when `correctIndex()` lies outside them
    // (then no choice is right). Safe for indexing.
    std::optional<std::size_t> rightChoice() const;

    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &GrammarCard::id),
                          json::field("type", &GrammarCard::type),
                          json::field("why", &GrammarCard::why),
                          json::field("text", &GrammarCard::text),
                          json::field("span", &GrammarCard::span),
                          json::field("options", &GrammarCard::options),
                          json::field("answer", &GrammarCard::answer),
                          json::field("full", &GrammarCard::full),
                          json::field("after", &GrammarCard::after),
                          json::field("chunks", &GrammarCard::chunks),
                          json::field("correct", &GrammarCard::correct),
                          json::field("fix", &GrammarCard::fix),
                          json::field("situation", &GrammarCard::situation),
                          json::field("a", &GrammarCard::a),
                          json::field("b", &GrammarCard::b),
                          json::field("audio", &GrammarCard::audio),
                          json::field("audioAfter", &GrammarCard::audioAfter),
                          json::field("audioFix", &GrammarCard::audioFix),
                          json::field("audioSituation", &GrammarCard::audioSituation),
                          json::field("audioA", &GrammarCard::audioA),
                          json::field("audioB", &GrammarCard::audioB)};
    }
    json::Json toJson() const { return json::encodeFields(*this); }
};

} // namespace quendal

