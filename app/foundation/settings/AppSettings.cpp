#include "app/foundation/settings/AppSettings.h"

#include <utility>

#include <QMutex>

#include "app/foundation/settings/SettingsChanges.h"

namespace quendal {
namespace {

QMutex s_mutex;
QString s_file;

std::unique_ptr<QSettings> openFile(const QString &path)
{
    if (path.isEmpty())
        return std::make_unique<QSettings>();
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

// What both the store object and the old static access do, on the file each names.
std::optional<QString> stringIn(const QString &file, const QString &key)
{
    const auto settings = openFile(file);
    if (!settings->contains(key))
        return std::nullopt;
    return settings->value(key).toString();
}

void write(const QString &file, const QString &key, const QVariant &value)
{
    openFile(file)->setValue(key, value);
    SettingsChanges::notify(key);
}

void removeIn(const QString &file, const QString &key)
{
    openFile(file)->remove(key);
    SettingsChanges::notify(key);
}

} // namespace

AppSettings::AppSettings(QString iniPath, QObject *parent) : QObject(parent), m_file(std::move(iniPath))
{
    // Writes made through the old static access are announced too while both exist.
    connect(SettingsChanges::instance(), &SettingsChanges::changed, this, &AppSettings::changed);
}

std::unique_ptr<QSettings> AppSettings::open() const { return openFile(m_file); }
QVariant AppSettings::value(const QString &key, const QVariant &fallback) const { return open()->value(key, fallback); }
std::optional<QString> AppSettings::string(const QString &key) const { return stringIn(m_file, key); }
bool AppSettings::contains(const QString &key) const { return open()->contains(key); }
void AppSettings::setValue(const QString &key, const QVariant &value) { write(m_file, key, value); }
void AppSettings::remove(const QString &key) { removeIn(m_file, key); }
void AppSettings::sync() { open()->sync(); }

std::unique_ptr<QSettings> GlobalSettings::open() { return openFile(file()); }
QVariant GlobalSettings::value(const QString &key, const QVariant &fallback) { return open()->value(key, fallback); }
std::optional<QString> GlobalSettings::string(const QString &key) { return stringIn(file(), key); }
bool GlobalSettings::contains(const QString &key) { return open()->contains(key); }
void GlobalSettings::setValue(const QString &key, const QVariant &value) { write(file(), key, value); }
void GlobalSettings::remove(const QString &key) { removeIn(file(), key); }
void GlobalSettings::sync() { open()->sync(); }

void GlobalSettings::setFile(const QString &iniPath)
{
    {
        QMutexLocker lock(&s_mutex);
        s_file = iniPath;
    }
    SettingsChanges::notify(QString()); // every key may read differently now
}

QString GlobalSettings::file()
{
    QMutexLocker lock(&s_mutex);
    return s_file;
}

} // namespace quendal
