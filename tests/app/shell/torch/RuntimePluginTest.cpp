// The phoneme model runtime as the application loads it: from its plugin, on first use, with
// failures of the plugin or of the model reported as model errors.
#include <filesystem>

#include <gtest/gtest.h>

#include "app/package/model/PhonemeModel.h"
#include "app/shell/RuntimePlugin.h"
#include "QuendalPaths.h"

using namespace quendal;

TEST(RuntimePlugin, AMissingPluginFailsEveryModelStepAsAModelError)
{
    RuntimePlugin runtime(QStringLiteral("/nonexistent/libquendal_torch_runtime.so"));
    EXPECT_THROW(runtime.load("model.pt", ComputeUnits::all), PhonemeModelError);
    EXPECT_THROW(runtime.prepare("model.pt", "out.pt", 40), PhonemeModelError); // and again, without retrying
}

TEST(RuntimePlugin, TheBuiltPluginLoadsAndItsErrorsReachTheCaller)
{
    RuntimePlugin runtime(QStringLiteral(QUENDAL_TORCH_RUNTIME_PLUGIN));
    try {
        runtime.load(std::filesystem::temp_directory_path() / "quendal-no-such-model.pt", ComputeUnits::cpuOnly);
        FAIL() << "a missing model file loaded";
    } catch (const PhonemeModelError &error) {
        EXPECT_EQ(std::string(error.what()).find("no phoneme model runtime"), std::string::npos) << error.what();
    }
}
