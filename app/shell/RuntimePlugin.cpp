/*
 * Passes each preparing or loading call on to the runtime inside the plugin, which runtime()
 * fetches first or reports as a PhonemeModelError.
 */
#include "app/shell/RuntimePlugin.h"

#include "app/package/model/PhonemeModel.h"

namespace quendal {

// The fallback belongs to the path: a given path with no fallbackPath has no second file, and an
// empty path ignores fallbackPath. The path is copied, not moved, because the third argument tests
// it too.
RuntimePlugin::RuntimePlugin(QString path, QString fallbackPath)
    : m_plugin(path.isEmpty() ? pluginFile(kFileName) : path, "quendal_make_phoneme_runtime",
               path.isEmpty() ? pluginFile(kFallbackFileName) : std::move(fallbackPath))
{
}

PhonemeModelRuntime &RuntimePlugin::runtime()
{
    if (PhonemeModelRuntime *runtime = m_plugin.get())
        return *runtime;
    throw PhonemeModelError("no phoneme model runtime: " + m_plugin.error().toStdString());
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
