#include "app/package/PackageManifest.h"

#include <QDir>
#include <QUrl>

#include "app/package/PackageUrl.h"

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

} // namespace

bool PackageManifest::isSafePath(const QString &path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\'))
        || hasControlCharacter(path))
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
    if (!isTrustedOrUnparsable(file.url))
        node.at("url").fail("address not accepted");
    if (file.bytes < 0 || file.bytes > kMaxFileBytes)
        node.at("bytes").fail("size out of range");
    return file;
}

PackageManifest PackageManifest::decode(const QByteArray &document)
{
    return json::decodeDocument<PackageManifest>(std::string_view(document.constData(), std::size_t(document.size())),
                                                 "manifest.json");
}

const PackageManifest::File *PackageManifest::file(const QString &path) const
{
    for (const File &f : files)
        if (f.path == path)
            return &f;
    return nullptr;
}

} // namespace quendal
