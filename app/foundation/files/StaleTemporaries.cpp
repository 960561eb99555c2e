/*
 * Deletes the leftovers of interrupted saves beside a file, at most once per absolute path in a
 * process.
 */
#include "app/foundation/files/StaleTemporaries.h"

#include <mutex>
#include <set>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace quendal::StaleTemporaries {
namespace {

// The names of the writer's temporaries for the file at `path`, in its folder.
QStringList find(const QString &path)
{
    const QFileInfo info(path);
    // Stricter than the wildcard below, where "?" stands for any character: "a.json.tar-gz" passes
    // the wildcard but fails here because of the hyphen.
    const QRegularExpression temporary(QStringLiteral("^%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(info.fileName())));
    QStringList names;
    const QStringList candidates
        = QDir(info.absolutePath()).entryList({info.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : candidates)
        if (temporary.match(name).hasMatch())
            names.append(name);
    return names;
}

} // namespace

QStringList sweepOnce(const QString &path)
{
    static std::mutex *const lock = new std::mutex; // never destroyed: loads may run late
    static std::set<QString> *const swept = new std::set<QString>;
    {
        // The path is recorded before the sweep and the lock released, so a second load returns at
        // once, even while the first is still deleting.
        std::lock_guard guard(*lock);
        if (!swept->insert(QFileInfo(path).absoluteFilePath()).second)
            return {};
    }
    QStringList removed;
    QDir folder = QFileInfo(path).absoluteDir();
    // A temporary that cannot be removed is left out of the result and not tried again in this
    // process.
    for (const QString &name : find(path))
        if (folder.remove(name))
            removed.append(name);
    return removed;
}

} // namespace quendal::StaleTemporaries
