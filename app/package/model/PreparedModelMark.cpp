/*
 * Keeps a small JSON record that ties the old vocabulary to the digest of the prepared model it
 * belongs to. Apart from removal and the path test, the public functions go through applyingMark,
 * which compares that digest with the prepared file on disk. A stale record therefore needs no
 * deletion to lose its effect. The record has to be written while the old vocabulary file is still
 * in place, since its text is copied from there.
 */
#include "app/package/model/PreparedModelMark.h"

#include <optional>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "app/foundation/files/WholeFile.h"
#include "app/package/FileDigest.h"
#include "app/package/model/PhonemeVocabulary.h"

namespace quendal::PreparedModelMark {
namespace {

const QString kModelKey = QStringLiteral("preparedModel");
const QString kVocabularyKey = QStringLiteral("vocabulary");
const QString kGivenUpKey = QStringLiteral("givenUp");

std::optional<QString> preparedDigest(const PackageFolder &folder)
{
    // A prepared model that is missing or cannot be read counts as having no digest, so no mark
    // can apply to it.
    try {
        return FileDigest::ofFile(folder.path(QLatin1String(PackageFolder::kPreparedModel)));
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// The mark, while it still applies.
std::optional<QJsonObject> applyingMark(const PackageFolder &folder)
{
    const std::optional<QByteArray> bytes = readWholeFile(folder.path(QLatin1String(kFileName)));
    if (!bytes)
        return std::nullopt;
    // Damaged JSON parses to an empty object, so the digest below comes out empty and the mark is
    // ignored.
    const QJsonObject mark = QJsonDocument::fromJson(*bytes).object();
    const QString model = mark.value(kModelKey).toString();
    if (model.isEmpty() || model != preparedDigest(folder))
        return std::nullopt;
    return mark;
}

// The vocabulary kept by a mark that still applies.
std::optional<QByteArray> keptVocabulary(const PackageFolder &folder)
{
    const std::optional<QJsonObject> mark = applyingMark(folder);
    return mark ? std::optional(mark->value(kVocabularyKey).toString().toUtf8()) : std::nullopt;
}

void writeMark(const PackageFolder &folder, const QJsonObject &mark)
{
    folder.writeRecord(QLatin1String(kFileName), QJsonDocument(mark).toJson(QJsonDocument::Compact));
}

} // namespace

bool isModelFile(const QString &path)
{
    return path.startsWith(QLatin1String(PackageFolder::kModelPackage)) || path == QLatin1String(PhonemeVocabulary::kFileName);
}

void write(const PackageFolder &folder)
{
    // After an update from A to B is interrupted, a download of C finds A's mark still applying.
    // The vocabulary on disk may already be B's, so the stored text of A must not be overwritten.
    if (std::optional<QJsonObject> kept = applyingMark(folder)) {
        if (kept->contains(kGivenUpKey)) {
            kept->remove(kGivenUpKey);
            writeMark(folder, *kept);
        }
        return;
    }
    const std::optional<QString> model = preparedDigest(folder);
    const std::optional<QByteArray> vocabulary = readWholeFile(folder.path(QLatin1String(PhonemeVocabulary::kFileName)));
    if (!model || !vocabulary)
        return;
    QJsonObject mark;
    mark.insert(kModelKey, *model);
    mark.insert(kVocabularyKey, QString::fromUtf8(*vocabulary));
    writeMark(folder, mark);
}

bool pending(const PackageFolder &folder) { return applyingMark(folder).has_value(); }

void giveUp(const PackageFolder &folder)
{
    // Noting it once is enough; a repeated call leaves the record untouched.
    if (std::optional<QJsonObject> mark = applyingMark(folder); mark && !mark->contains(kGivenUpKey)) {
        mark->insert(kGivenUpKey, true);
        writeMark(folder, *mark);
    }
}

bool givenUp(const PackageFolder &folder)
{
    const std::optional<QJsonObject> mark = applyingMark(folder);
    return mark && mark->value(kGivenUpKey).toBool();
}

void remove(const PackageFolder &folder) { QFile::remove(folder.path(QLatin1String(kFileName))); }

PhonemeScoring::Vocabulary vocabularyOfPreparedModel(const PackageFolder &folder)
{
    // While the mark applies, the vocabulary file in the folder may already belong to the next
    // model, so the kept text takes precedence.
    if (const std::optional<QByteArray> kept = keptVocabulary(folder))
        return PhonemeVocabulary::decode(*kept, kFileName);
    return PhonemeVocabulary::read(folder.root());
}

} // namespace quendal::PreparedModelMark
