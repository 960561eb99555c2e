#include "app/foundation/settings/AppSettings.h"

#include <QMutex>

#include "app/foundation/settings/SettingsChanges.h"

namespace quendal {
namespace {

QMutex s_mutex;
QString s_file;

} // namespace

std::unique_ptr<QSettings> AppSettings::open()
{
    const QString path = file();
    if (path.isEmpty())
        return std::make_unique<QSettings>();
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

QVariant AppSettings::value(const QString &key, const QVariant &fallback)
{
    return open()->value(key, fallback);
}

std::optional<QString> AppSettings::string(const QString &key)
{
    const auto settings = open();
    if (!settings->contains(key))
        return std::nullopt;
    return settings->value(key).toString();
}

bool AppSettings::contains(const QString &key)
{
    return open()->contains(key);
}

void AppSettings::setValue(const QString &key, const QVariant &value)
{
    open()->setValue(key, value);
    SettingsChanges::notify(key);
}

void AppSettings::remove(const QString &key)
{
    open()->remove(key);
    SettingsChanges::notify(key);
}

void AppSettings::sync()
{
    open()->sync();
}

void AppSettings::setFile(const QString &iniPath)
{
    {
        QMutexLocker lock(&s_mutex);
        s_file = iniPath;
    }
    SettingsChanges::notify(QString()); // every key may read differently now
}

QString AppSettings::file()
{
    QMutexLocker lock(&s_mutex);
    return s_file;
}

} // namespace quendal
