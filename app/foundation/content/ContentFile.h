#pragma once
// Reading a named content file of a learning language (see LearnLanguage::contentURL).
// Safe from any thread.
#include <optional>

#include <QByteArray>
#include <QString>

#include "app/foundation/settings/LearnLanguage.h"

namespace quendal {

// The whole file `name` (no extension) of `language`; nothing when there is no such file or it
// cannot be read.
std::optional<QByteArray> readContentFile(LearnLanguage language, const QString &name);

} // namespace quendal
