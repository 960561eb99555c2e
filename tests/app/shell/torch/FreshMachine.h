#pragma once
// The environment of the executable on a fresh machine: its home folder in `home`, no package
// address of its own, drawn off-screen.
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace quendal::testing {

inline QProcessEnvironment freshMachine(const QTemporaryDir &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("QUENDAL_PACKAGE_URL"));
    return environment;
}

} // namespace quendal::testing
