/*
 * Records which pair of model and vocabulary ran past the deadline, as two digests in a small JSON
 * file in the package folder. note() and applies() both build the pair through current(), so a
 * change to either file makes the stored record stop matching without anyone deleting it.
 */
#include "app/package/model/OverduePreparation.h"

#include <optional>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "app/foundation/files/WholeFile.h"
#include "app/package/FileDigest.h"
#include "app/package/model/PhonemeVocabulary.h"

namespace quendal::OverduePreparation {
namespace {

const QString kModelKey = QStringLiteral("model");
const QString kVocabularyKey = QStringLiteral("vocabulary");

std::optional<QString> digestOf(const PackageFolder &folder, const QString &name)
{
    // The transfer's sidecar spares hashing the model again; a file without one is hashed.
    if (const std::optional<QByteArray> sidecar = readWholeFile(folder.sidecarPath(name))) {
        // Trimmed first, so a digest followed by a newline still has 64 characters; text of
        // another length is passed over and the file itself is hashed.
        const QString digest = QString::fromUtf8(sidecar->trimmed());
        if (digest.size() == 64)
            return digest;
    }
    try {
        return FileDigest::ofFile(folder.path(name));
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

std::optional<QJsonObject> current(const PackageFolder &folder)
{
    const std::optional<QString> model = digestOf(folder, QLatin1String(PackageFolder::kModelPackage));
    if (!model)
        return std::nullopt;
    QJsonObject pair;
    pair.insert(kModelKey, *model);
    // A vocabulary that cannot be read gets an empty digest, while an unreadable model leaves no
    // pair at all.
    pair.insert(kVocabularyKey, digestOf(folder, QLatin1String(PhonemeVocabulary::kFileName)).value_or(QString()));
    return pair;
}

} // namespace

void note(const PackageFolder &folder)
{
    if (const std::optional<QJsonObject> pair = current(folder))
        folder.writeRecord(QLatin1String(kFileName), QJsonDocument(*pair).toJson(QJsonDocument::Compact));
}

bool applies(const PackageFolder &folder)
{
    const std::optional<QByteArray> bytes = readWholeFile(folder.path(QLatin1String(kFileName)));
    if (!bytes)
        return false;
    const QJsonObject noted = QJsonDocument::fromJson(*bytes).object();
    // Broken JSON parses to an empty object and never applies; testing that first also spares
    // computing the digests. A missing pair compares unequal to any record.
    return !noted.isEmpty() && noted == current(folder);
}

void forget(const PackageFolder &folder) { QFile::remove(folder.path(QLatin1String(kFileName))); }

} // namespace quendal::OverduePreparation
