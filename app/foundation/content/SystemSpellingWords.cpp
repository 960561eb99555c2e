/*
 * Loads spelling words from a word list file and keeps the German list for the life of the
 * process; null means no usable list.
 */
#include "app/foundation/content/SystemSpellingWords.h"

#include "app/foundation/files/WholeFile.h"
#include "app/foundation/log/Log.h"

namespace quendal::SystemSpellingWords {

std::shared_ptr<const SpellingWords> fromFile(const QString &path)
{
    const std::optional<QByteArray> bytes = readWholeFile(path);
    if (!bytes)
        return nullptr;
    auto words = std::make_shared<const SpellingWords>(SpellingWords::fromText(bytes->toStdString()));
    // A file that yields no words counts as no list, like an unreadable one.
    return words->size() > 0 ? words : nullptr;
}

std::shared_ptr<const SpellingWords> german()
{
    // Runs on the first call only; a failure is kept too, so the warning appears once.
    static const std::shared_ptr<const SpellingWords> words = [] {
        auto loaded = fromFile(QString::fromLatin1(kGermanPath));
        if (!loaded)
            Log::warn(Log::Area::content, QStringLiteral("no German spelling word list at ") + QLatin1String(kGermanPath)
                                              + QStringLiteral(": imported words are checked against the dictionary only"));
        return loaded;
    }();
    return words;
}

} // namespace quendal::SystemSpellingWords
