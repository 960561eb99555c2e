/*
 * Names take files and turns a take into the map that the views read. The name builder and the
 * name check share one extension, so they change together. toVariant() and viewRoles() must
 * likewise agree on their keys: a field added to one belongs in the other too.
 */
#include "app/foundation/stores/SavedRecording.h"

#include <QVariantList>

namespace quendal {
namespace {

constexpr std::string_view kExtension = ".wav";
constexpr std::size_t kUuidLength = 36;

} // namespace

std::string SavedRecording::fileNameFor(const Uuid &id) { return id.text() + std::string(kExtension); }

bool SavedRecording::isTakeFileName(const std::string &name)
{
    // The length must be 36 + 4 = 40 before the UUID part is cut out and parsed, so "a.wav" (5
    // characters) fails at once, and nothing can stand before or after the UUID.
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
    // An absent verdict leaves no key at all, whereas "words" is present even as an empty list.
    if (verdict)
        map.insert(QStringLiteral("verdict"), QString::fromStdString(*verdict));
    return map;
}

QList<QByteArray> SavedRecording::viewRoles()
{
    return {"id", "text", "date", "duration", "fileName", "quality", "verdict", "words"};
}

} // namespace quendal
