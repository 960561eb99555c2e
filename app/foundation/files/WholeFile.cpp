#include "app/foundation/files/WholeFile.h"

#include <QFile>

namespace quendal {

std::optional<QByteArray> readWholeFile(const QString &path, std::optional<qint64> maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (maxBytes && file.size() > *maxBytes)
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace quendal
