/*
 * Opens a short-lived QSettings for each call, on the INI file or the platform store, so no such
 * object is shared between threads. Writes and removals finish on that object before `changed` is
 * emitted, so a receiver that reads at once gets the new state.
 */
#include "app/foundation/settings/AppSettings.h"

#include <utility>

namespace quendal {

AppSettings::AppSettings(QString iniPath, QObject *parent) : QObject(parent), m_file(std::move(iniPath)) {}

std::unique_ptr<QSettings> AppSettings::open() const
{
    // QSettings without arguments finds its store by the application's organisation and name,
    // which must be set before the first call.
    if (m_file.isEmpty())
        return std::make_unique<QSettings>();
    return std::make_unique<QSettings>(m_file, QSettings::IniFormat);
}

QVariant AppSettings::value(const QString &key, const QVariant &fallback) const { return open()->value(key, fallback); }

std::optional<QString> AppSettings::string(const QString &key) const
{
    const auto settings = open();
    if (!settings->contains(key))
        return std::nullopt;
    return settings->value(key).toString();
}

bool AppSettings::contains(const QString &key) const { return open()->contains(key); }

void AppSettings::setValue(const QString &key, const QVariant &value)
{
    open()->setValue(key, value);
    // Sent even when the value equals the stored one.
    emit changed(key);
}

void AppSettings::remove(const QString &key)
{
    open()->remove(key);
    emit changed(key);
}

void AppSettings::sync() { open()->sync(); }

} // namespace quendal
