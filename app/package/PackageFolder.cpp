/*
 * Answers what is on disk from small records beside the package files, not from the content of
 * those files. A sidecar speaks for one file; the install record and the language markers speak
 * for a whole package. Nothing but the root path is held in memory, so each query looks at the
 * disk again and sees what was written before it. Records are written with failures logged, while
 * a sidecar that cannot be written throws.
 */
#include "app/package/PackageFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "app/foundation/files/AppPaths.h"
#include "app/foundation/files/UserFile.h"
#include "app/foundation/files/WholeFile.h"
#include "app/foundation/log/Log.h"
#include "app/package/InstalledRecord.h"
#include "core/json/OrderedFields.h"

namespace quendal {
namespace {

// Invalid UTF-8 gives nothing instead of text with replacement characters, so a garbled sidecar
// counts the same as a missing one.
std::optional<QString> readUtf8(const QString &path)
{
    const std::optional<QByteArray> bytes = readWholeFile(path);
    if (!bytes)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(*bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

PackageFolder::PackageFolder(QString root) : m_root(std::move(root)) {}

PackageFolder PackageFolder::standard() { return PackageFolder(AppPaths::modelsDir()); }

QString PackageFolder::path(const QString &relative) const { return m_root + QLatin1Char('/') + relative; }

QString PackageFolder::sidecarPath(const QString &relative) const { return path(relative) + QLatin1String(kSidecarSuffix); }

bool PackageFolder::exists(const QString &relative) const { return QFileInfo::exists(path(relative)); }

void PackageFolder::ensureFolders() const
{
    // mkpath also makes missing parents and accepts a folder that exists, so repeated calls do no
    // harm.
    QDir().mkpath(m_root);
    for (const LearnLanguage language : LearnLanguage::allCases)
        if (language != LearnLanguage::de)
            QDir().mkpath(language.directory(m_root));
}

bool PackageFolder::isInstalled(const PackageManifest::File &file) const
{
    // A folder of that name does not count as the file.
    if (!QFileInfo(path(file.path)).isFile())
        return false;
    const std::optional<QString> sidecar = readUtf8(sidecarPath(file.path));
    return sidecar && sidecar->trimmed() == file.sha256;
}

// Looser than isInstalled: sidecars need only exist here. After a new manifest changes a digest,
// the old file still counts as present here, while isInstalled reports it as missing.
bool PackageFolder::computeFilesPresent(LearnLanguage language, const std::vector<PackageManifest::File> &required) const
{
    // Checked first because no marker can stand in for the prepared model.
    if (!exists(QLatin1String(kPreparedModel)))
        return false;
    if (exists(markerName(language)))
        return true;
    // Every install writes "installed.json", so it speaks for German only on a device whose
    // installs predate the per-language markers.
    if (language == LearnLanguage::de && exists(QLatin1String(kInstalledFile))) {
        bool anyMarker = false;
        // The loop covers German too, but its own marker was already ruled out above. With
        // "installed.json" beside another language's marker, German falls through to the file
        // check.
        for (const LearnLanguage other : LearnLanguage::allCases)
            anyMarker = anyMarker || exists(markerName(other));
        if (!anyMarker)
            return true;
    }
    bool anyLevelFree = false;
    for (const PackageManifest::File &file : required) {
        if (file.level)
            continue;
        anyLevelFree = true;
        if (!exists(file.path) || !QFileInfo::exists(sidecarPath(file.path)))
            return false;
    }
    // False when no required file is free of a level. An empty list, as without a manifest, would
    // otherwise pass the loop and count as a present package.
    return anyLevelFree;
}

qint64 PackageFolder::missingBytes(const std::vector<PackageManifest::File> &required) const
{
    // Entries count in full: of 100 and 50 bytes with only the first installed, the sum is 50.
    // Even the 4000 entries of 2^40 bytes a manifest may hold come to about 4.4 × 10^15, which
    // fits qint64.
    qint64 sum = 0;
    for (const PackageManifest::File &file : required)
        if (!isInstalled(file))
            sum += file.bytes;
    return sum;
}

qint64 PackageFolder::installedOptionalBytes(const PackageManifest &manifest) const
{
    qint64 sum = 0;
    // An entry that does not say whether it is optional counts as required and is left out.
    for (const PackageManifest::File &file : manifest.files)
        if (file.optional.value_or(false) && isInstalled(file))
            sum += file.bytes;
    return sum;
}

QString PackageFolder::markerName(LearnLanguage language)
{
    return QStringLiteral("installed-") + language.rawValue() + QStringLiteral(".json");
}

qint64 PackageFolder::installedVersion() const
{
    const std::optional<QByteArray> bytes = readWholeFile(path(QLatin1String(kInstalledFile)));
    if (!bytes)
        return 0;
    try {
        // The view points into `bytes`, which must outlive the decoding.
        return json::decodeDocument<InstalledRecord>(std::string_view(bytes->constData(), std::size_t(bytes->size())),
                                                     kInstalledFile)
            .version;
    } catch (const std::exception &) {
        return 0;
    }
}

void PackageFolder::writeInstalled(qint64 version, std::optional<LearnLanguage> perLanguage) const
{
    // Both records get the same bytes. The writes are independent: if the first fails, the marker
    // is still attempted. Without a language only the shared record changes, and the markers keep
    // their older version.
    const QByteArray bytes = QByteArray::fromStdString(json::encodeOrdered(InstalledRecord{version}).dump());
    writeRecord(QLatin1String(kInstalledFile), bytes);
    if (perLanguage)
        writeRecord(markerName(*perLanguage), bytes);
}

std::optional<PackageManifest> PackageFolder::cachedManifest() const
{
    const std::optional<QByteArray> bytes = readWholeFile(path(QLatin1String(kManifestFile)));
    if (!bytes)
        return std::nullopt;
    try {
        // The cached copy passes the same checks as a fetched document, so an entry with a refused
        // path or address makes the whole cache count as absent.
        return PackageManifest::decode(*bytes);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

void PackageFolder::cacheManifest(const QByteArray &document) const { writeRecord(QLatin1String(kManifestFile), document); }

void PackageFolder::writeSidecar(const QString &relative, const QString &digest) const
{
    // The exception goes on to the caller, because without its sidecar the file counts as not
    // installed.
    UserFile::writeAtomically(digest.toUtf8(), sidecarPath(relative));
}

void PackageFolder::writeRecord(const QString &name, const QByteArray &bytes) const
{
    try {
        UserFile::writeAtomically(bytes, path(name));
    } catch (...) {
        // The next start finds the older state; nothing else depends on the write.
        Log::line(QStringLiteral("package: ") + name + QStringLiteral(" not written: ")
                  + UserFile::describe(std::current_exception()));
    }
}

} // namespace quendal
