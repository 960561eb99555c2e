#include "core/content/GrammarCard.h"
#include "core/json/RawValue.h"

#include "core/content/ContentHash.h"

namespace quendal {

std::string_view rawValue(GrammarCardKind kind)
{
    switch (kind) {
    case GrammarCardKind::case_: return "case";
    case GrammarCardKind::ending: return "ending";
    case GrammarCardKind::pronoun: return "pronoun";
    case GrammarCardKind::choose: return "choose";
    case GrammarCardKind::order: return "order";
    case GrammarCardKind::truefalse: return "truefalse";
    case GrammarCardKind::compare: return "compare";
    }
    return "case";
}

std::optional<GrammarCardKind> grammarCardKindFromRaw(std::string_view raw)
{
    return caseFromRaw(kAllGrammarCardKinds, raw);
}

namespace {

std::string orEmpty(const std::optional<std::string> &s) { return s.value_or(std::string()); }

// A truefalse card without "correct" counts as a correct sentence.
bool isWrongSentence(const GrammarCard &c) { return c.correct.has_value() && !*c.correct; }

// A compare card picks `a` unless its answer says otherwise.
bool picksA(const GrammarCard &c) { return !c.answer.has_value() || *c.answer == 0; }

} // namespace

std::string GrammarCard::promptText() const
{
    if (situation)
        return *situation;
    return orEmpty(text);
}

std::optional<std::string> GrammarCard::promptAudio() const
{
    if (audioSituation)
        return audioSituation;
    return audio;
}

std::string GrammarCard::solutionText() const
{
    switch (type) {
    case GrammarCardKind::case_:
    case GrammarCardKind::order: return orEmpty(text);
    case GrammarCardKind::ending:
    case GrammarCardKind::choose: return orEmpty(full);
    case GrammarCardKind::pronoun: return orEmpty(after);
    case GrammarCardKind::truefalse: return isWrongSentence(*this) ? orEmpty(fix) : orEmpty(text);
    case GrammarCardKind::compare: return picksA(*this) ? orEmpty(a) : orEmpty(b);
    }
    return {};
}

std::optional<std::string> GrammarCard::solutionAudio() const
{
    switch (type) {
    case GrammarCardKind::case_:
    case GrammarCardKind::ending:
    case GrammarCardKind::choose:
    case GrammarCardKind::order: return audio;
    case GrammarCardKind::pronoun: return audioAfter;
    case GrammarCardKind::truefalse: return isWrongSentence(*this) ? audioFix : audio;
    case GrammarCardKind::compare: return picksA(*this) ? audioA : audioB;
    }
    return std::nullopt;
}

std::vector<std::string> GrammarCard::choices() const
{
    switch (type) {
    case GrammarCardKind::case_:
    case GrammarCardKind::ending:
    case GrammarCardKind::pronoun:
    case GrammarCardKind::choose: return options.value_or(std::vector<std::string>{});
    case GrammarCardKind::order: return {};
    case GrammarCardKind::truefalse: return {"Richtig", "Falsch"};
    case GrammarCardKind::compare: return {orEmpty(a), orEmpty(b)};
    }
    return {};
}

std::int64_t GrammarCard::correctIndex() const
{
    if (type == GrammarCardKind::truefalse)
        return isWrongSentence(*this) ? 1 : 0;
    return answer.value_or(0);
}

std::optional<std::size_t> GrammarCard::rightChoice() const
{
    const std::int64_t index = correctIndex();
    if (index < 0 || static_cast<std::uint64_t>(index) >= choices().size())
        return std::nullopt;
    return static_cast<std::size_t>(index);
}

GrammarCard GrammarCard::decode(const json::Node &n)
{
    using Texts = std::vector<std::string>;
    return GrammarCard{
        n.required<std::string>("id"),
        n.required<GrammarCardKind>("type"),
        n.required<std::string>("why"),
        n.optional<std::string>("text"),
        n.optional<std::string>("span"),
        n.optional<Texts>("options"),
        n.optional<std::int64_t>("answer"),
        n.optional<std::string>("full"),
        n.optional<std::string>("after"),
        n.optional<Texts>("chunks"),
        n.optional<bool>("correct"),
        n.optional<std::string>("fix"),
        n.optional<std::string>("situation"),
        n.optional<std::string>("a"),
        n.optional<std::string>("b"),
        n.optional<std::string>("audio"),
        n.optional<std::string>("audioAfter"),
        n.optional<std::string>("audioFix"),
        n.optional<std::string>("audioSituation"),
        n.optional<std::string>("audioA"),
        n.optional<std::string>("audioB"),
    };
}

json::Json GrammarCard::toJson() const
{
    json::Json j = json::Json::object();
    json::put(j, "id", id);
    json::put(j, "type", type);
    json::put(j, "why", why);
    json::putOptional(j, "text", text);
    json::putOptional(j, "span", span);
    json::putOptional(j, "options", options);
    json::putOptional(j, "answer", answer);
    json::putOptional(j, "full", full);
    json::putOptional(j, "after", after);
    json::putOptional(j, "chunks", chunks);
    json::putOptional(j, "correct", correct);
    json::putOptional(j, "fix", fix);
    json::putOptional(j, "situation", situation);
    json::putOptional(j, "a", a);
    json::putOptional(j, "b", b);
    json::putOptional(j, "audio", audio);
    json::putOptional(j, "audioAfter", audioAfter);
    json::putOptional(j, "audioFix", audioFix);
    json::putOptional(j, "audioSituation", audioSituation);
    json::putOptional(j, "audioA", audioA);
    json::putOptional(j, "audioB", audioB);
    return j;
}

namespace json {

GrammarCardKind Decoder<GrammarCardKind>::decode(const Node &n)
{
    return json::decodeCase(n, kAllGrammarCardKinds, "card kind");
}

} // namespace json
} // namespace quendal

std::size_t std::hash<quendal::GrammarCard>::operator()(const quendal::GrammarCard &c) const
{
    return quendal::contenthash::fields(c.id, c.type, c.why, c.text, c.span, c.options, c.answer, c.full, c.after,
                                        c.chunks, c.correct, c.fix, c.situation, c.a, c.b, c.audio, c.audioAfter,
                                        c.audioFix, c.audioSituation, c.audioA, c.audioB);
}
