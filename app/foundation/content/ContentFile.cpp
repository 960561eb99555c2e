#include "app/foundation/content/ContentFile.h"

#include <QFile>

#include "app/foundation/files/AppPaths.h"
#include "core/json/StrictJson.h"

namespace quendal {

std::optional<QByteArray> readContentFile(LearnLanguage language, const QString &name)
{
    const auto url = language.contentURL(name);
    if (!url)
        return std::nullopt;
    QFile file(AppPaths::localPath(*url));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Larger than any content file: not worth reading, it would not decode.
    if (file.size() > static_cast<qint64>(json::maxDocumentBytes))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace quendal
