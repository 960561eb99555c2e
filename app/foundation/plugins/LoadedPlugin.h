#pragma once
// A library of the application's own loaded the first time its code is needed, never unloaded:
// libraries that pull in large dependencies (libtorch, FFmpeg) then cost a start nothing. Its
// one extern "C" entry makes the object behind an interface the application knows.
#include <memory>
#include <mutex>

#include <QString>
#include <QtGlobal>

namespace quendal {

// Where the plugin file `fileName` lies: beside the executable, or else in the folder the build
// put it in (tests, benchmarks and tools run from their own folders of the build).
QString pluginFile(const char *fileName);

// Loads the library at `path` and resolves `entry`; null with `error` set when either fails.
QFunctionPointer resolvePluginEntry(const QString &path, const char *entry, QString &error);
// The same, and when that fails and `fallbackPath` is not empty, logs why and tries that file.
QFunctionPointer resolvePluginEntry(const QString &path, const QString &fallbackPath, const char *entry,
                                    QString &error);

// The object `Interface *entry()` of the plugin at a path makes, made once on first use, from
// whichever thread asks first.
template <class Interface> class LoadedPlugin {
public:
    // `fallbackPath`: another build of the same plugin, loaded when the one at `path` cannot be.
    LoadedPlugin(QString path, const char *entry, QString fallbackPath = {})
        : m_path(std::move(path)), m_fallbackPath(std::move(fallbackPath)), m_entry(entry)
    {
    }

    // Null when the plugin gave no object (tried once only); error() then says why.
    Interface *get()
    {
        std::call_once(m_once, [this] {
            using Make = Interface *(*)();
            if (const auto make = reinterpret_cast<Make>(resolvePluginEntry(m_path, m_fallbackPath, m_entry, m_error)))
                m_object.reset(make());
        });
        return m_object.get();
    }
    // Valid once get() has returned.
    const QString &error() const { return m_error; }

private:
    QString m_path;
    QString m_fallbackPath;
    const char *m_entry;
    std::once_flag m_once;
    std::unique_ptr<Interface> m_object;
    QString m_error;
};

} // namespace quendal
