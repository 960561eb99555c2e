#pragma once
// The installed language package on disk: the Models folder with its language folders, the
// package files with their checksum sidecars, the install records and the cached manifest.
// Reads are synchronous and never throw; a file that cannot be read counts as absent.
#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>

#include "app/foundation/settings/LearnLanguage.h"
#include "app/package/PackageManifest.h"

namespace quendal {

class PackageFolder {
public:
    // The downloaded model and its prepared form.
    static constexpr char kModelPackage[] = "PhonemeRecognizer.pt";
    static constexpr char kPreparedModel[] = "PhonemeRecognizer.prepared.pt";
    static constexpr char kManifestFile[] = "manifest.json";
    static constexpr char kInstalledFile[] = "installed.json";
    static constexpr char kSidecarSuffix[] = ".sha256";

    explicit PackageFolder(QString root);
    // Application Support/Models.
    static PackageFolder standard();

    const QString &root() const { return m_root; }
    // root/relative.
    QString path(const QString &relative) const;
    // The sidecar beside a package file: "<path>.sha256".
    QString sidecarPath(const QString &relative) const;
    bool exists(const QString &relative) const;

    // Creates the Models folder and one folder per learning language other than German;
    // failures are left for the later file operations to meet.
    void ensureFolders() const;

    // The entry's file exists and its sidecar, read as UTF-8 and trimmed, equals its sha256
    // exactly (case included). The file itself is not hashed again.
    bool isInstalled(const PackageManifest::File &file) const;
    // The package-present rule: the prepared model must exist; then the language's own marker,
    // or for German "installed.json" while no language has a marker of its own, or every
    // level-free required file with a sidecar (existence only) makes the package present.
    bool computeFilesPresent(LearnLanguage language, const std::vector<PackageManifest::File> &required) const;
    // Total bytes of the entries that are not installed.
    qint64 missingBytes(const std::vector<PackageManifest::File> &required) const;
    // Total bytes of the manifest's optional entries (the how-to videos) that are installed,
    // whatever their learning language.
    qint64 installedOptionalBytes(const PackageManifest &manifest) const;

    // "installed-<code>.json".
    static QString markerName(LearnLanguage language);
    // The version in "installed.json"; 0 when it is absent, unreadable or has no integer "version".
    qint64 installedVersion() const;
    // Writes {"version": N} to "installed.json" and, for a normal install, to the language's
    // marker, atomically. A failure is logged and otherwise ignored.
    void writeInstalled(qint64 version, std::optional<LearnLanguage> perLanguage) const;

    // The cached manifest; nothing when it is absent or does not decode.
    std::optional<PackageManifest> cachedManifest() const;
    // Replaces the cached manifest with a fetched document, atomically. A failure is logged
    // and otherwise ignored.
    void cacheManifest(const QByteArray &document) const;

    // Writes the sidecar of a package file (the digest, no line break) atomically; throws
    // when it cannot.
    void writeSidecar(const QString &relative, const QString &digest) const;

    // Replaces a record of the folder (root/name) atomically. A failure is logged and
    // otherwise ignored.
    void writeRecord(const QString &name, const QByteArray &bytes) const;

private:

    QString m_root;
};

} // namespace quendal
