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
    // The file name of the plugin the build puts beside the executable.
    static constexpr char kFileName[] = "libquendal_torch_runtime.so";

    // `path`: the plugin file; default: kFileName where pluginFile() finds it.
    explicit RuntimePlugin(QString path = {});

    PreparedModelInfo prepare(const std::filesystem::path &packageFile, const std::filesystem::path &output,
                              int classCount) override;
    std::shared_ptr<const PhonemeModel> load(const std::filesystem::path &preparedFile, ComputeUnits units) override;

private:
    // The runtime, loaded once; throws PhonemeModelError when the plugin cannot give one.
    PhonemeModelRuntime &runtime();

    LoadedPlugin<PhonemeModelRuntime> m_plugin;
};

} // namespace quendal
