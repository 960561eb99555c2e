#include "app/foundation/plugins/LoadedPlugin.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

#include "app/foundation/log/Log.h"

#ifndef QUENDAL_BUILT_PLUGIN_DIR
#define QUENDAL_BUILT_PLUGIN_DIR "."
#endif

namespace quendal {

QString pluginFile(const char *fileName)
{
    const QString name = QString::fromLatin1(fileName);
    QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
    if (QFileInfo::exists(beside))
        return beside;
    const QString built = QStringLiteral(QUENDAL_BUILT_PLUGIN_DIR) + QLatin1Char('/') + name;
    return QFileInfo::exists(built) ? built : beside;
}

QFunctionPointer resolvePluginEntry(const QString &path, const char *entry, QString &error)
{
    // The objects the plugin makes live as long as the process: the library must stay mapped
    // (dropping the QLibrary object does not unload it, this hint keeps Qt's exit from doing so).
    QLibrary library(path);
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load()) {
        error = library.errorString();
        return nullptr;
    }
    // (Qt says only "Unknown error" when the library was already loaded.)
    const QFunctionPointer function = library.resolve(entry);
    if (!function)
        error = QStringLiteral("%1 has no entry %2").arg(path, QLatin1String(entry));
    return function;
}

QFunctionPointer resolvePluginEntry(const QString &path, const QString &fallbackPath, const char *entry,
                                    QString &error)
{
    if (const QFunctionPointer function = resolvePluginEntry(path, entry, error); function || fallbackPath.isEmpty())
        return function;
    Log::warn(Log::Area::app, QStringLiteral("plugin %1 not loaded, loading %2 instead: %3").arg(path, fallbackPath, error));
    error.clear();
    return resolvePluginEntry(fallbackPath, entry, error);
}

} // namespace quendal
