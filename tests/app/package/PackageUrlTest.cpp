/*
 * Checks which manifest address wins: a stored setting beats the environment variable, which beats
 * the local manifest of the built package. The single test adds the sources from weakest to
 * strongest, then spoils the setting to see the variable take over again.
 */
#include <gtest/gtest.h>

#include "app/foundation/settings/AppSettings.h"
#include "app/package/PackageUrl.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;

namespace {

TEST(PackageUrl, TheManifestAddressIsTheSettingThenTheEnvironmentThenTheBuiltPackage)
{
    quendal::testing::TempAppEnvironment env;
    // The variable belongs to the whole process, so its value is kept for the restore at the end.
    const QByteArray savedEnv = qgetenv(PackageUrl::kEnvironmentVariable);
    qunsetenv(PackageUrl::kEnvironmentVariable);

    const QUrl built = PackageUrl::manifestUrl(env.settings());
    EXPECT_EQ(built, PackageUrl::builtPackageManifest());
    EXPECT_TRUE(built.isLocalFile());
    EXPECT_TRUE(built.path().endsWith("/package/manifest.json")) << built.toString().toStdString();

    qputenv(PackageUrl::kEnvironmentVariable, "https://mirror.example/releases/download/models-v1/manifest.json");
    EXPECT_EQ(PackageUrl::manifestUrl(env.settings()), QUrl("https://mirror.example/releases/download/models-v1/manifest.json"));

    env.settings().setValue(PackageUrl::kSettingKey, "http://127.0.0.1:8123/manifest.json");
    EXPECT_EQ(PackageUrl::manifestUrl(env.settings()), QUrl("http://127.0.0.1:8123/manifest.json"));

    // A value that does not make an absolute address is passed over.
    env.settings().setValue(PackageUrl::kSettingKey, "not an address");
    EXPECT_EQ(PackageUrl::manifestUrl(env.settings()), QUrl("https://mirror.example/releases/download/models-v1/manifest.json"));

    // A null array means the variable was unset, which differs from set but empty, so it is unset
    // again.
    if (savedEnv.isNull())
        qunsetenv(PackageUrl::kEnvironmentVariable);
    else
        qputenv(PackageUrl::kEnvironmentVariable, savedEnv);
}

} // namespace
