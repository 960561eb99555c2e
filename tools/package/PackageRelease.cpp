/*
 * Turns a built package into a folder a web server can hand out. The base address is checked
 * first, then the package's manifest is read twice: decoded into typed entries that drive the
 * checks and copies, and parsed as plain JSON that is edited and written back. Files are checked
 * and copied one by one, so a failure can leave earlier copies behind, but the release manifest is
 * not replaced.
 */
#include "PackageRelease.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <QString>
#include <nlohmann/json.hpp>

#include "FileText.h"
#include "PackWriter.h"
#include "app/package/FileDigest.h"
#include "app/package/PackageManifest.h"
#include "app/package/PackageUrl.h"

namespace quendal::tools::PackageRelease {
namespace {

// A base address names a folder: "https://host/quendal" and "https://host/quendal/" are the same.
QUrl folderOf(const QUrl &base)
{
    QUrl folder = base;
    if (!folder.path().endsWith(QLatin1Char('/')))
        folder.setPath(folder.path() + QLatin1Char('/'));
    return folder;
}

QUrl addressOf(const QUrl &base, const std::string &path)
{
    // Each segment encoded on its own: a path's "/" stays a separator, anything else is data.
    QString relative = QString::fromLatin1(kFolder);
    for (const QString &segment : QString::fromStdString(path).split(QLatin1Char('/')))
        relative += QString::fromLatin1(QUrl::toPercentEncoding(segment)) + QLatin1Char('/');
    // Removes the slash the loop put after the last segment; "en/vocab.json" ends as
    // "releases/download/models-v1/en/vocab.json".
    relative.chop(1);
    return folderOf(base).resolved(QUrl(relative, QUrl::StrictMode));
}

} // namespace

QUrl manifestUrl(const QUrl &base) { return folderOf(base).resolved(QUrl(QString::fromLatin1(kManifestPath))); }

void write(const std::filesystem::path &package, const std::filesystem::path &release, const QUrl &base,
           std::optional<long long> version)
{
    if (!base.isValid() || base.isLocalFile() || !PackageUrl::isAccepted(base))
        throw std::runtime_error("the base address \"" + base.toString().toStdString()
                                 + "\" is not one the app downloads from (https, or http to this machine)");
    const std::string text = fileText(package / "manifest.json");
    // The app's own decoder first: a manifest it would refuse makes no release.
    PackageManifest decoded;
    try {
        decoded = PackageManifest::decode(QByteArray::fromStdString(text));
    } catch (const std::exception &error) {
        throw std::runtime_error((package / "manifest.json").string() + ": " + error.what());
    }
    // Editing the parsed text keeps the field order and any fields the decoded form does not hold;
    // the addresses and, if asked for, the version are what change.
    auto manifest = nlohmann::ordered_json::parse(text);
    if (version) {
        if (*version < 1)
            throw std::runtime_error("a release's version is 1 or more");
        manifest["version"] = *version;
    }
    const std::filesystem::path folder = release / kFolder;
    // The index is shared with manifest["files"] below, so the decoder must keep the entries in
    // their order and number.
    for (std::size_t i = 0; i < decoded.files.size(); ++i) {
        const PackageManifest::File &file = decoded.files[i];
        const std::string path = file.path.toStdString();
        const std::filesystem::path source = package / path;
        if (!std::filesystem::is_regular_file(source))
            throw std::runtime_error("the package has no " + path);
        // The size is compared first, so a file of another length is refused without computing its
        // digest.
        if (static_cast<qint64>(std::filesystem::file_size(source)) != file.bytes
            || FileDigest::ofFile(QString::fromStdString(source.string())) != file.sha256)
            throw std::runtime_error(path + " changed since its manifest was written: build the package again");
        const std::filesystem::path target = folder / path;
        std::filesystem::create_directories(target.parent_path());
        // Copying under a second name and renaming keeps a half-copied file from standing at its
        // final address. Files from an earlier release that this manifest does not list are not
        // removed.
        const std::filesystem::path part = target.string() + ".part";
        std::filesystem::copy_file(source, part, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::rename(part, target);
        manifest["files"][i]["url"] = addressOf(base, path).toString(QUrl::FullyEncoded).toStdString();
    }
    writeFileAtomically(folder / "manifest.json", manifest.dump(1) + "\n");
}

} // namespace quendal::tools::PackageRelease
