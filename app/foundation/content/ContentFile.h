#pragma once
// Reading a named content file of a learning language (see LearnLanguage::contentURL).
// Safe from any thread.
#include <optional>

#include <QByteArray>
#include <QString>

#include "app/foundation/settings/LearnLanguage.h"

namespace quendal {

// The whole file `name` (no extension) of `language`; nothing when there is no such file, it
// cannot be read, or it is larger than any document decodes (json::maxDocumentBytes).
std::optional<QByteArray> readContentFile(LearnLanguage language, const QString &name);

} // namespace quendal
