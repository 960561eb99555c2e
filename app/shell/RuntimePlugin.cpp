#include "app/shell/RuntimePlugin.h"

#include <QCoreApplication>
#include <QLibrary>

#include "app/package/model/PhonemeModel.h"

namespace quendal {

RuntimePlugin::RuntimePlugin(QString path)
    : m_path(path.isEmpty() ? QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(kFileName)
                            : std::move(path))
{
}

PhonemeModelRuntime &RuntimePlugin::runtime()
{
    std::call_once(m_once, [this] {
        // Never unloaded: the runtime and the models it made live as long as the process.
        auto *library = new QLibrary(m_path);
        using Make = PhonemeModelRuntime *(*)();
        const auto make = reinterpret_cast<Make>(library->resolve("quendal_make_phoneme_runtime"));
        if (!make) {
            m_error = library->errorString();
            return;
        }
        m_runtime.reset(make());
    });
    if (!m_runtime)
        throw PhonemeModelError("no phoneme model runtime: " + m_error.toStdString());
    return *m_runtime;
}

PreparedModelInfo RuntimePlugin::prepare(const std::filesystem::path &packageFile, const std::filesystem::path &output,
                                         int classCount)
{
    return runtime().prepare(packageFile, output, classCount);
}

std::shared_ptr<const PhonemeModel> RuntimePlugin::load(const std::filesystem::path &preparedFile, ComputeUnits units)
{
    return runtime().load(preparedFile, units);
}

} // namespace quendal
