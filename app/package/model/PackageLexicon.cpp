/*
 * Reads and decodes a lexicon file, trying for German the built-in copy before the downloaded one.
 * Every failure ends as a null pointer, which is what lets load() move on to the next source.
 */
#include "app/package/model/PackageLexicon.h"

#include <QFile>
#include <QFileInfo>

#include "app/foundation/files/AppPaths.h"
#include "app/foundation/log/Log.h"

namespace quendal::PackageLexicon {

namespace {

// A file that does not open and one that does not decode both give null, so the caller cannot tell
// them apart.
std::shared_ptr<const Lexicon> fromFile(const QString &path)
{
    // Built-in resources are reached through Qt, package files the same way.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = file.readAll();
    try {
        return std::make_shared<const Lexicon>(Lexicon::decode(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                                                               QFileInfo(path).fileName().toStdString()));
    } catch (const std::exception &) {
        return nullptr;
    }
}

} // namespace

std::shared_ptr<const Lexicon> load(const QString &folder, LearnLanguage language)
{
    // The other languages have a single source, so a null from it is final.
    if (language != LearnLanguage::de)
        return fromFile(language.directory(folder) + QStringLiteral("/lexicon.json"));
    if (auto builtIn = fromFile(AppPaths::resourcePath(QStringLiteral("lexicon_de.json"))))
        return builtIn;
    Log::line(QStringLiteral("lexicon: bundle copy missing, using downloaded file"));
    // This can be null as well; the line above is logged before the fallback is tried.
    return fromFile(folder + QStringLiteral("/lexicon_de.json"));
}

} // namespace quendal::PackageLexicon
