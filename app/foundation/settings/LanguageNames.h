#pragma once
// Names of languages as the learner's interface language writes them.
#include <QString>

namespace quendal {

// The name of a language code in the interface language (a BCP 47 tag); empty where none is
// known for it.
QString languageName(const QString &code, const QString &interfaceLanguage);

} // namespace quendal
