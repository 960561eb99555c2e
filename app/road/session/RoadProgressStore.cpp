/*
 * Loads and saves one map of progress records in the settings, taking care never to lose bytes it
 * cannot decode. A failed load first tries to copy the raw bytes to a file, and the outcome
 * decides whether the key is cleared or locked. Saving consults that same lock, so a load has to
 * come before the first save for the protection to work.
 */
#include "app/road/session/RoadProgressStore.h"

#include <QFileInfo>

#include "app/foundation/errors/AppError.h"
#include "app/foundation/errors/ErrorCenter.h"
#include "app/foundation/files/AppPaths.h"
#include "app/foundation/log/Diagnostics.h"
#include "app/foundation/log/Log.h"
#include "app/foundation/settings/AppSettings.h"

namespace quendal::RoadProgressStore {

namespace {

// The stored bytes set aside beside the other learner files; none when that failed.
std::optional<QString> backUp(const QByteArray &bytes, const QString &name)
{
    const QString file = AppPaths::applicationSupportFile(name + QStringLiteral(".json"));
    const QString backup = UserFile::freeBackupURL(file, Diagnostics::clock()->now());
    try {
        // Any failure to write becomes an empty result, which tells the caller that the settings
        // still hold the only copy.
        UserFile::writeAtomically(bytes, backup);
    } catch (...) {
        return std::nullopt;
    }
    return backup;
}

} // namespace

UserFile::Loaded<RoadProgressMap> load(AppSettings &settings, const QString &key, const QString &name)
{
    if (!settings.contains(key))
        return UserFile::Loaded<RoadProgressMap>::missing();
    const QByteArray bytes = settings.value(key).toByteArray();
    QString why;
    try {
        return UserFile::Loaded<RoadProgressMap>::ok(
            json::decodeDocument<RoadProgressMap>(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                                                  key.toStdString()));
    } catch (...) {
        // The reason is taken inside the handler, since the current exception is gone once the
        // handler ends; the log line and the error card both use it later.
        why = UserFile::describe(std::current_exception());
    }
    const std::optional<QString> backup = backUp(bytes, name);
    // The key is removed only once the copy exists. After that a new load reports the value as
    // missing and saving works again; without a copy the key is locked instead, so no save can
    // overwrite the bytes.
    if (backup)
        settings.remove(key);
    else
        UserFile::markReadOnly(UserFile::DefaultsKey{key});
    Log::error(Log::Area::store, QStringLiteral("defaults ") + key + QStringLiteral(" unreadable → ") +
                                     (backup ? QFileInfo(*backup).fileName() : QStringLiteral("NO BACKUP, read-only")) +
                                     QStringLiteral(": ") + why);
    ErrorCenter::post(AppError(ErrorArea::storage, AppErrorKind::storeUnreadable(name), why),
                      QStringLiteral("store.") + name);
    return UserFile::Loaded<RoadProgressMap>::unreadable(backup);
}

void save(AppSettings &settings, const RoadProgressMap &map, const QString &key)
{
    if (UserFile::isReadOnly(UserFile::DefaultsKey{key})) {
        Log::warn(Log::Area::store, QStringLiteral("defaults ") + key + QStringLiteral(" not written (unreadable value kept)"));
        return;
    }
    std::string bytes;
    try {
        // Encoding finishes before the settings are touched, so a map that fails to encode leaves
        // the earlier stored value in place.
        bytes = RoadProgressFile::encode(map);
    } catch (...) {
        Log::error(Log::Area::store, QStringLiteral("defaults ") + key + QStringLiteral(" not encoded: ") +
                                         UserFile::describe(std::current_exception()));
        return;
    }
    settings.setValue(key, QByteArray::fromStdString(bytes));
}

} // namespace quendal::RoadProgressStore
