#pragma once
// Every road's stored progress: one JSON value (road id → record) under "roadProgress" in the
// settings store it is handed. A value that does not decode is copied to
// "road-progress.unreadable-<stamp>.json" in Application Support and removed; when that copy
// cannot be made the value stays and nothing is written under the key while the process runs.
// Either way the learner sees one error card per process. UI thread.
#include <QString>

#include "app/foundation/files/UserFile.h"
#include "app/foundation/settings/LearnerSettings.h"
#include "core/road/RoadProgress.h"

namespace quendal::RoadProgressStore {

inline const QString kKey = QString::fromLatin1(LearnerSettings::kRoadProgressKey);
// The base name of the backup file and the key of the error card.
inline const QString kName = QStringLiteral("road-progress");

// The stored map: missing when nothing is stored, unreadable (with the backup's path when one
// was made) when it does not decode.
UserFile::Loaded<RoadProgressMap> load(AppSettings &settings, const QString &key = kKey, const QString &name = kName);
// Replaces the stored map, unless the key is read-only (then a warning line only).
void save(AppSettings &settings, const RoadProgressMap &map, const QString &key = kKey);

} // namespace quendal::RoadProgressStore
