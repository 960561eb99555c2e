#include "app/package/PackageManifest.h"

#include <QDir>
#include <QUrl>

#include <set>

#include "app/foundation/settings/LearnLanguage.h"
#include "app/package/DownloadTaskList.h"
#include "app/package/PackageFolder.h"
#include "app/package/PackageUrl.h"
#include "app/package/model/PreparedModelMark.h"

namespace quendal {
namespace {

bool hasControlCharacter(const QString &path)
{
    for (const QChar c : path)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

// An address that parses must use an accepted scheme; one that does not parse is left to the
// transfer, which refuses it for its path alone.
bool isTrustedOrUnparsable(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    return !parsed.isValid() || PackageUrl::isAccepted(parsed);
}

// A path the app writes itself (the cached manifest, install records and markers, the prepared
// model and its temporaries, the pending mark, the task list, partial downloads, any sidecar):
// an entry naming one would overwrite the app's own record. Letter case is ignored.
bool isReservedPath(const QString &relative)
{
    const QString path = QDir::cleanPath(relative).toLower();
    const auto is = [&](const char *name) { return path == QString::fromLatin1(name).toLower(); };
    if (path.endsWith(QLatin1String(PackageFolder::kSidecarSuffix)) || path == QLatin1String(".downloads")
        || path.startsWith(QLatin1String(".downloads/")))
        return true;
    if (path.contains(QLatin1Char('/')))
        return false;
    for (const LearnLanguage language : LearnLanguage::allCases)
        if (language != LearnLanguage::de && path == language.rawValue().toLower())
            return true; // the language folders the app makes
    return is(PackageFolder::kManifestFile) || is(PackageFolder::kInstalledFile) || is(DownloadTaskList::kFileName)
        || is(PreparedModelMark::kFileName) || path.startsWith(QString::fromLatin1(PackageFolder::kPreparedModel).toLower())
        || (path.startsWith(QLatin1String("installed-")) && path.endsWith(QLatin1String(".json")));
}

// Two entries of one path (letter case ignored), or an entry inside another's file, can never
// both be installed: the package would stay incomplete and download again at every check.
void checkDistinctPaths(const std::vector<PackageManifest::File> &files)
{
    std::set<QString> paths;
    for (const PackageManifest::File &file : files)
        if (!paths.insert(QDir::cleanPath(file.path).toLower()).second)
            throw json::DecodeError("files", "two entries for " + file.path.toStdString(), "manifest.json");
    const QChar slash(QLatin1Char('/'));
    for (const QString &path : paths)
        for (qsizetype end = path.indexOf(slash); end > 0; end = path.indexOf(slash, end + 1))
            if (paths.contains(path.left(end)))
                throw json::DecodeError("files", "an entry inside the file " + path.left(end).toStdString(),
                                        "manifest.json");
}

} // namespace

bool PackageManifest::isSafePath(const QString &path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('/'))
        || path.contains(QLatin1Char('\\')) || hasControlCharacter(path))
        return false;
    for (const QString &part : path.split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            return false;
    // Whatever survives cleaning must still name something below the folder.
    const QString cleaned = QDir::cleanPath(path);
    return !cleaned.isEmpty() && cleaned != QLatin1String(".") && !cleaned.startsWith(QLatin1String("../"))
        && !QDir::isAbsolutePath(cleaned);
}

PackageManifest::File PackageManifest::File::decode(const json::Node &node)
{
    File file = json::decodeFields<File>(node);
    if (!isSafePath(file.path))
        node.at("path").fail("not a path inside the package folder");
    if (isReservedPath(file.path))
        node.at("path").fail("a name the app keeps for its own records");
    if (!isTrustedOrUnparsable(file.url))
        node.at("url").fail("address not accepted");
    if (file.bytes < 0 || file.bytes > kMaxFileBytes)
        node.at("bytes").fail("size out of range");
    return file;
}

PackageManifest PackageManifest::decode(const QByteArray &document)
{
    PackageManifest manifest = json::decodeDocument<PackageManifest>(
        std::string_view(document.constData(), std::size_t(document.size())), "manifest.json");
    if (manifest.files.size() > std::size_t(kMaxFiles))
        throw json::DecodeError("files", "more than " + std::to_string(kMaxFiles) + " entries", "manifest.json");
    checkDistinctPaths(manifest.files);
    return manifest;
}

const PackageManifest::File *PackageManifest::file(const QString &path) const
{
    for (const File &f : files)
        if (f.path == path)
            return &f;
    return nullptr;
}

} // namespace quendal
