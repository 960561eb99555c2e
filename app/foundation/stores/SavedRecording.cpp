#include "app/foundation/stores/SavedRecording.h"

#include <QVariantList>

namespace quendal {
namespace {

constexpr std::string_view kExtension = ".wav";
constexpr std::size_t kUuidLength = 36;

} // namespace

SavedRecording::WordSpan SavedRecording::WordSpan::decode(const json::Node &n)
{
    return WordSpan{.word = n.required<std::string>("word"),
                    .start = n.required<double>("start"),
                    .end = n.required<double>("end")};
}

json::Json SavedRecording::WordSpan::toJson() const
{
    json::Json out = json::Json::object();
    json::put(out, "word", word);
    json::put(out, "start", start);
    json::put(out, "end", end);
    return out;
}

SavedRecording SavedRecording::decode(const json::Node &n)
{
    return SavedRecording{
        .id = n.required<Uuid>("id"),
        .text = n.required<std::string>("text"),
        .date = n.required<Instant>("date"),
        .duration = n.required<double>("duration"),
        .fileName = n.required<std::string>("fileName"),
        .quality = n.required<std::string>("quality"),
        .verdict = n.optional<std::string>("verdict"),
        .words = n.required<std::vector<WordSpan>>("words"),
    };
}

json::Json SavedRecording::toJson() const
{
    json::Json out = json::Json::object();
    json::put(out, "id", id);
    json::put(out, "text", text);
    json::put(out, "date", date);
    json::put(out, "duration", duration);
    json::put(out, "fileName", fileName);
    json::put(out, "quality", quality);
    json::putOptional(out, "verdict", verdict);
    json::put(out, "words", words);
    return out;
}

std::string SavedRecording::fileNameFor(const Uuid &id) { return id.text() + std::string(kExtension); }

bool SavedRecording::isTakeFileName(const std::string &name)
{
    return name.size() == kUuidLength + kExtension.size() && name.ends_with(kExtension)
        && Uuid::parse(std::string_view(name).substr(0, kUuidLength)).has_value();
}

QVariantMap SavedRecording::toVariant() const
{
    QVariantList spans;
    for (const WordSpan &span : words)
        spans.append(QVariantMap{{QStringLiteral("word"), QString::fromStdString(span.word)},
                                 {QStringLiteral("start"), span.start},
                                 {QStringLiteral("end"), span.end}});
    QVariantMap map{{QStringLiteral("id"), QString::fromStdString(id.text())},
                    {QStringLiteral("text"), QString::fromStdString(text)},
                    {QStringLiteral("date"), date.unixSeconds()},
                    {QStringLiteral("duration"), duration},
                    {QStringLiteral("fileName"), QString::fromStdString(fileName)},
                    {QStringLiteral("quality"), QString::fromStdString(quality)},
                    {QStringLiteral("words"), spans}};
    if (verdict)
        map.insert(QStringLiteral("verdict"), QString::fromStdString(*verdict));
    return map;
}

QList<QByteArray> SavedRecording::viewRoles()
{
    return {"id", "text", "date", "duration", "fileName", "quality", "verdict", "words"};
}

} // namespace quendal
