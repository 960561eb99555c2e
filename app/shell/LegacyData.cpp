#include "app/shell/LegacyData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/foundation/files/AppPaths.h"
#include "app/foundation/settings/AppSettings.h"

namespace quendal {

void removeLegacyData(AppSettings &settings)
{
    const QString videos = AppPaths::applicationSupportFile(QStringLiteral("Videos"));
    const QFileInfo info(videos);
    // Following a link would empty a folder the application does not own.
    if (info.isSymLink())
        QFile::remove(videos);
    else if (info.isDir())
        QDir(videos).removeRecursively();
    settings.remove(QStringLiteral("roadRecordRuns"));
}

} // namespace quendal
