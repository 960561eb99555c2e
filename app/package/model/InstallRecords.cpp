/*
 * Writes the small JSON records that say which package version a folder holds, then syncs the
 * folder once for both.
 */
#include "app/package/model/InstallRecords.h"

#include <exception>

#include "app/foundation/files/FileSystem.h"
#include "core/json/StrictJson.h"

namespace quendal::InstallRecords {

namespace {

void writeFile(FileSystem &files, const QString &path, const QByteArray &bytes)
{
    try {
        auto writer = files.openAtomic(path);
        // A short write counts as a failure: returning before commit keeps the previous record
        // whole.
        if (writer->write(bytes) != bytes.size())
            return; // dropping the writer cancels it
        writer->commit();
    } catch (const std::exception &) {
        // The previous record stays; the next installation writes it again.
    }
}

} // namespace

QString markerName(LearnLanguage language)
{
    return QStringLiteral("installed-") + language.rawValue() + QStringLiteral(".json");
}

void write(FileSystem &files, const QString &folder, LearnLanguage language, int version, bool perLanguage)
{
    // Version 7 gives {"version":7}, the same bytes for both files.
    const QByteArray bytes = QByteArray::fromStdString(json::Json{{"version", version}}.dump());
    writeFile(files, folder + QLatin1Char('/') + kFileName, bytes);
    if (perLanguage)
        writeFile(files, folder + QLatin1Char('/') + markerName(language), bytes);
    // A failed sync is swallowed like a failed write, so a caller cannot learn of either here.
    try {
        files.syncFolder(folder);
    } catch (const std::exception &) {
    }
}

} // namespace quendal::InstallRecords
