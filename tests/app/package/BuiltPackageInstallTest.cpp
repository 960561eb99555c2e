#include <QFileInfo>
#include <gtest/gtest.h>

#include "ModelStoreTestSupport.h"

using namespace quendal;
using State = ModelStore::State;

namespace {

class BuiltPackageInstallTest : public quendal::testing::ModelStoreFixture {};

// A fresh start without a configured address and without network installs the package the build
// made: the manifest and every file come from the build folder through file: addresses.
TEST_F(BuiltPackageInstallTest, AFreshStartInstallsThePackageTheBuildMade)
{
    AppSettings::remove(QString::fromLatin1(PackageUrl::kSettingKey));
    qunsetenv(PackageUrl::kEnvironmentVariable);
    ASSERT_EQ(PackageUrl::manifestUrl(), PackageUrl::builtPackageManifest());
    ASSERT_TRUE(QFileInfo::exists(PackageUrl::builtPackageManifest().toLocalFile()));

    auto store = makeStore();
    store->checkThenStart(false, std::nullopt);
    ASSERT_TRUE(waitForState(*store, State::Case::ready, 60000)) << store->state().text().toStdString();
    ASSERT_TRUE(store->manifest());
    int installed = 0;
    for (const PackageManifest::File &file : store->manifest()->files) {
        // An A1 learner gets everything but the A2 sentences and the video, which loads on request.
        const bool wanted = !file.optional.value_or(false) && file.level.value_or(QStringLiteral("A1")) == QLatin1String("A1");
        EXPECT_EQ(store->isInstalled(file), wanted) << file.path.toStdString();
        installed += wanted ? 1 : 0;
    }
    EXPECT_GE(installed, 8);
}

} // namespace
