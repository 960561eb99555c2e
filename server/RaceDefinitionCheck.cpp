/*
 * Sends a JSON object through the app's reader and back, and returns the rewritten form only if it
 * keeps to the bounds. Size is checked before reading, the fields on the parsed definition, and
 * the size again on the result. Each refusal, an exception included, comes back as nullopt without
 * a reason.
 */
#include "server/RaceDefinitionCheck.h"

#include <QJsonDocument>

#include "core/race/RaceDefinition.h"

namespace quendal::server {

namespace {

bool fits(const std::string &text, const DefinitionBounds &bounds)
{
    // A UTF-16 unit needs at most three bytes of valid UTF-8, so the factor 4 refuses no text that
    // would fit; it spares converting huge ones. The second test counts UTF-16 units, so an emoji
    // outside the basic plane counts as two.
    return text.size() <= std::size_t(bounds.maxTextChars) * 4 // UTF-8 bytes first: cheap and safe
           && QString::fromStdString(text).size() <= bounds.maxTextChars;
}

bool fits(const std::optional<std::string> &text, const DefinitionBounds &bounds)
{
    return !text || fits(*text, bounds);
}

bool withinBounds(const RaceDefinition &d, const DefinitionBounds &bounds)
{
    const auto count = d.stations.size();
    // Both station limits default to 0, which admits only an empty list, so callers have to set
    // them.
    if (count < std::size_t(bounds.minStations) || count > std::size_t(bounds.maxStations))
        return false;
    if (!fits(d.id, bounds) || !fits(d.level, bounds) || !fits(d.contentVersion, bounds))
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        const RaceStation &s = d.stations[i];
        // The station at index 0 must carry number 1, which rules out gaps and duplicates.
        if (s.number != std::int64_t(i) + 1 || s.options.size() > std::size_t(bounds.maxOptions))
            return false;
        // With four options the answer must be 0 to 3; without options there is no upper limit.
        if (s.answer < 0 || (!s.options.empty() && s.answer >= std::int64_t(s.options.size())))
            return false;
        for (const std::string &option : s.options)
            if (!fits(option, bounds))
                return false;
        for (const auto *text : {&s.prompt, &s.resolution, &s.level})
            if (!fits(*text, bounds))
                return false;
        for (const auto *text : {&s.word, &s.meaning, &s.audio, &s.resolutionAudio, &s.correctionBase, &s.why})
            if (!fits(*text, bounds))
                return false;
    }
    return true;
}

} // namespace

std::optional<QJsonObject> checkedDefinition(const QJsonObject &definition, const DefinitionBounds &bounds)
{
    const QByteArray text = QJsonDocument(definition).toJson(QJsonDocument::Compact);
    if (text.size() > bounds.maxBytes)
        return std::nullopt;
    try {
        const RaceDefinition read = RaceDefinition::fromText(std::string_view(text.constData(), std::size_t(text.size())));
        if (!withinBounds(read, bounds))
            return std::nullopt;
        const std::string canonical = read.toJson().dump();
        const QJsonDocument out = QJsonDocument::fromJson(QByteArray::fromStdString(canonical));
        // The rewritten text can differ in length from the one measured above.
        if (!out.isObject() || canonical.size() > std::size_t(bounds.maxBytes))
            return std::nullopt;
        return out.object();
    } catch (const std::exception &) { // the reader's DecodeError, or the JSON parser's own
        return std::nullopt;
    }
}

} // namespace quendal::server
