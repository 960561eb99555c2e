#include "app/foundation/content/ContentFile.h"

#include "app/foundation/files/AppPaths.h"
#include "app/foundation/files/WholeFile.h"
#include "core/json/StrictJson.h"

namespace quendal {

std::optional<QByteArray> readContentFile(LearnLanguage language, const QString &name)
{
    const auto url = language.contentURL(name);
    if (!url)
        return std::nullopt;
    // Larger than any content file: not worth reading, it would not decode.
    return readWholeFile(AppPaths::localPath(*url), static_cast<qint64>(json::maxDocumentBytes));
}

} // namespace quendal
