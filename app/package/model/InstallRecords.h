#pragma once
// The install records of the Models folder: "installed.json" for the package as a whole and
// "installed-<code>.json", the marker that the package of one learning language is present.
// Both hold {"version": <version>}.
#include <QString>

#include "app/foundation/settings/LearnLanguage.h"

namespace quendal {

class FileSystem;

namespace InstallRecords {

inline const QString kFileName = QStringLiteral("installed.json");
// "installed-<code>.json".
QString markerName(LearnLanguage language);

// Writes "installed.json" and, with `perLanguage`, the language's marker, each atomically.
// A record that cannot be written is left as it was; nothing is reported.
void write(FileSystem &files, const QString &folder, LearnLanguage language, int version, bool perLanguage);

} // namespace InstallRecords
} // namespace quendal
