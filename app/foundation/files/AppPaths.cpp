/*
 * Resolves the process-wide folders and translates between URLs and the paths QFile opens. The two
 * root getters read a mutex-guarded override first and fall back to the platform's data folder or
 * the compiled-in resource root. The named paths are built on those roots, so one override moves
 * them too. Nothing is cached: a redirection shows on the next call, while paths handed out
 * earlier keep their old root.
 */
#include "app/foundation/files/AppPaths.h"

#include <QDir>
#include <QMutex>
#include <QStandardPaths>

namespace quendal {
namespace {

struct Overrides {
    QMutex mutex;
    QString applicationSupport;
    QString resources;
};

Overrides &overrides()
{
    static Overrides o;
    return o;
}

QString overridden(QString Overrides::*field)
{
    // The copy to return is made before the lock is released, so callers hold no reference into
    // the shared state.
    Overrides &o = overrides();
    QMutexLocker lock(&o.mutex);
    return o.*field;
}

void setOverride(QString Overrides::*field, const QString &value)
{
    Overrides &o = overrides();
    QMutexLocker lock(&o.mutex);
    // cleanPath drops a trailing slash, so "/tmp/t/" joined with "Models" gives "/tmp/t/Models".
    o.*field = value.isEmpty() ? QString() : QDir::cleanPath(value);
}

} // namespace

QString AppPaths::applicationSupportDir()
{
    const QString dir = overridden(&Overrides::applicationSupport);
    if (!dir.isEmpty())
        return dir;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

bool AppPaths::ensureApplicationSupportDir()
{
    const QString dir = applicationSupportDir();
    return !dir.isEmpty() && QDir().mkpath(dir);
}

QString AppPaths::applicationSupportFile(const QString &name)
{
    const QString dir = applicationSupportDir();
    // Without this check an empty folder would yield "/Models", a path at the root of the disk.
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + name;
}

QString AppPaths::modelsDir()
{
    return applicationSupportFile(QStringLiteral("Models"));
}

QString AppPaths::resourceRoot()
{
    const QString root = overridden(&Overrides::resources);
    return root.isEmpty() ? QStringLiteral(":/resources") : root;
}

QString AppPaths::resourcePath(const QString &name)
{
    return resourceRoot() + QLatin1Char('/') + name;
}

QString AppPaths::localPath(const QUrl &url)
{
    if (url.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + url.path();
    if (url.isLocalFile())
        return url.toLocalFile();
    if (url.scheme().isEmpty())
        return url.path();
    return {};
}

QUrl AppPaths::urlForPath(const QString &path)
{
    // ":/resources/a.json" loses only the colon; the slash stays as the start of the URL's path.
    if (path.startsWith(QLatin1Char(':'))) {
        QUrl url;
        url.setScheme(QStringLiteral("qrc"));
        url.setPath(path.mid(1));
        return url;
    }
    return QUrl::fromLocalFile(path);
}

void AppPaths::setApplicationSupportDir(const QString &dir) { setOverride(&Overrides::applicationSupport, dir); }
void AppPaths::setResourceRoot(const QString &root) { setOverride(&Overrides::resources, root); }

void AppPaths::resetOverrides()
{
    setApplicationSupportDir({});
    setResourceRoot({});
}

} // namespace quendal
