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

// The object `Interface *entry()` of the plugin at a path makes, made once on first use, from
// whichever thread asks first.
template <class Interface> class LoadedPlugin {
public:
    LoadedPlugin(QString path, const char *entry) : m_path(std::move(path)), m_entry(entry) {}

    // Null when the plugin gave no object (tried once only); error() then says why.
    Interface *get()
    {
        std::call_once(m_once, [this] {
            using Make = Interface *(*)();
            if (const auto make = reinterpret_cast<Make>(resolvePluginEntry(m_path, m_entry, m_error)))
                m_object.reset(make());
        });
        return m_object.get();
    }
    // Valid once get() has returned.
    const QString &error() const { return m_error; }

private:
    QString m_path;
    const char *m_entry;
    std::once_flag m_once;
    std::unique_ptr<Interface> m_object;
    QString m_error;
};

} // namespace quendal
