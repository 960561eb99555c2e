/*
 * Keeps the download records as one JSON document that is read and replaced as a whole. Neither
 * direction lets a decoding, encoding or write error reach the caller: loading falls back to an
 * empty list, saving only logs.
 */
#include "app/package/DownloadTaskList.h"

#include <QFile>

#include "app/foundation/files/UserFile.h"
#include "app/foundation/log/Log.h"
#include "core/json/OrderedFields.h"

namespace quendal {

DownloadTaskList::DownloadTaskList(QString folder, std::shared_ptr<DownloadStorage> storage)
    : m_file(folder + QLatin1Char('/') + QLatin1String(kFileName)), m_storage(std::move(storage))
{
}

std::vector<DownloadRecord> DownloadTaskList::load() const
{
    QFile file(m_file);
    // A file that cannot be opened gives an empty list without a log line; one that opens but does
    // not decode is logged.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    try {
        return json::decodeDocument<std::vector<DownloadRecord>>(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                                                                 kFileName);
    } catch (const std::exception &error) {
        Log::line(QStringLiteral("package downloads: list not readable, starting empty: ") + QString::fromUtf8(error.what()));
        return {};
    }
}

void DownloadTaskList::save(const std::vector<DownloadRecord> &records) const
{
    try {
        // Encoding happens inside the try too, so the old file is untouched if it throws.
        m_storage->replace(m_file, QByteArray::fromStdString(json::encodeOrdered(records).dump()));
    } catch (...) {
        Log::line(QStringLiteral("package downloads: list not written: ") + UserFile::describe(std::current_exception()));
    }
}

} // namespace quendal
