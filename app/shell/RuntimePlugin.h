#pragma once
// The phoneme model runtime loaded from its plugin beside the executable the first time a model
// is prepared or loaded (on the model worker), not at start: libtorch takes most of a second to
// load. A missing or broken plugin fails that model step like any model that does not load.
#include <memory>

#include <QString>

#include "app/foundation/plugins/LoadedPlugin.h"
#include "app/package/model/PhonemeModelRuntime.h"

namespace quendal {

class RuntimePlugin final : public PhonemeModelRuntime {
public:
    // The file name of the plugin the build puts beside the executable. It finds stand-ins for
    // libraries libtorch needs but never calls in a folder beside it, first.
    static constexpr char kFileName[] = "libquendal_torch_runtime.so";
    // The same runtime with the real libraries, loaded when the first fails to load.
    static constexpr char kFallbackFileName[] = "libquendal_torch_runtime_plain.so";

    // `path`: the plugin file, `fallbackPath` the one loaded should it fail (none when empty);
    // with no `path`, kFileName and kFallbackFileName where pluginFile() finds them.
    explicit RuntimePlugin(QString path = {}, QString fallbackPath = {});

    PreparedModelInfo prepare(const std::filesystem::path &packageFile, const std::filesystem::path &output,
                              int classCount) override;
    std::shared_ptr<const PhonemeModel> load(const std::filesystem::path &preparedFile, ComputeUnits units) override;

private:
    // The runtime, loaded once; throws PhonemeModelError when the plugin cannot give one.
    PhonemeModelRuntime &runtime();

    LoadedPlugin<PhonemeModelRuntime> m_plugin;
};

} // namespace quendal
