/*
 * Checks the steps by which the models folder is emptied. A deletion stops new work, waits for the
 * downloader to let go, has the model unloaded, removes the files, and then resets, restarts and
 * tells its callers. The step functions given here only record their names, and the unload step
 * keeps its completion, so a test can hold the deletion at the point where the model is still
 * loaded.
 */
#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "PackageTestSupport.h"
#include "app/package/ModelDownloader.h"
#include "app/package/PackageDeletion.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

class PackageDeletionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.isValid());
        ModelDownloader::Options options;
        options.stateFolder = env.path("Downloads");
        downloader = std::make_unique<ModelDownloader>(options);
        // Five bytes here and three in the hidden file below make the 8 that bytesBelow() must
        // report, so hidden files have to be counted and removed too.
        ASSERT_TRUE(env.writeFile("Models/de/words.bin", "12345"));
        ASSERT_TRUE(env.writeFile("Models/.hidden", "678"));
    }

    PackageDeletion::Steps recordingSteps()
    {
        PackageDeletion::Steps steps;
        steps.stopStarting = [this] { calls.push_back("stopStarting"); };
        // The deletion stays at this step until a test calls the stored function.
        steps.unloadModel = [this](PackageDeletion::Done done) {
            calls.push_back("unloadModel");
            unloaded = std::move(done);
        };
        steps.reset = [this] {
            // The recorded name depends on whether the file still exists, so a plain "reset" in
            // the list proves that the files went first.
            calls.push_back(QFileInfo::exists(env.path("Models/de/words.bin")) ? "reset with files" : "reset");
        };
        steps.restart = [this] { calls.push_back("restart"); };
        steps.runningChanged = [this] { calls.push_back("runningChanged"); };
        return steps;
    }

    TempAppEnvironment env;
    std::unique_ptr<ModelDownloader> downloader;
    std::vector<std::string> calls;
    PackageDeletion::Done unloaded;
};

TEST_F(PackageDeletionTest, TheFolderGoesAfterTheModelLetGoAndJoinedCallersHearOfItLast)
{
    PackageDeletion deletion(*downloader, env.path("Models"), recordingSteps());
    EXPECT_EQ(PackageDeletion::bytesBelow(env.path("Models")), 8);

    deletion.run([&] { calls.push_back("first caller"); });
    // A second run during a deletion joins it: the steps appear once in the list below, yet both
    // callers are told.
    deletion.run([&] { calls.push_back("second caller"); });
    EXPECT_TRUE(deletion.running());
    // The unload step is reached only after the downloader has answered through the event loop, so
    // it cannot be expected right after run().
    ASSERT_TRUE(waitUntil([&] { return bool(unloaded); }));
    EXPECT_TRUE(QFileInfo::exists(env.path("Models/de/words.bin"))); // the model still holds it

    unloaded();
    EXPECT_FALSE(deletion.running());
    EXPECT_EQ(calls, (std::vector<std::string>{"runningChanged", "stopStarting", "unloadModel", "reset", "runningChanged",
                                               "restart", "first caller", "second caller"}));
    // The folder itself is there afterwards, only its contents are gone.
    EXPECT_TRUE(QDir(env.path("Models")).exists());
    EXPECT_EQ(PackageDeletion::bytesBelow(env.path("Models")), 0);
}

TEST_F(PackageDeletionTest, ADeletionGoneBeforeTheTransfersLetGoRemovesNothing)
{
    PackageDeletion::Steps steps = recordingSteps();
    // Without an unload step a deletion does not pause for the model, so nothing but its own
    // destruction can keep the files here.
    steps.unloadModel = nullptr;
    auto deletion = std::make_unique<PackageDeletion>(*downloader, env.path("Models"), steps);
    deletion->run({});
    deletion.reset();
    // The downloader's answer comes on the next turn of the event loop; a later deletion's
    // answer shows that it has come.
    bool laterDone = false;
    // This one has no unload step either and works on another folder, so it can finish without
    // touching the files under test.
    PackageDeletion later(*downloader, env.path("Other"), PackageDeletion::Steps{[] {}, {}, [] {}, [] {}, [] {}});
    later.run([&] { laterDone = true; });
    ASSERT_TRUE(waitUntil([&] { return laterDone; }));
    // These two steps run inside run() itself, before the deletion is destroyed. The later steps
    // are missing because the downloader's answer found no deletion to continue.
    EXPECT_EQ(calls, (std::vector<std::string>{"runningChanged", "stopStarting"}));
    EXPECT_TRUE(QFileInfo::exists(env.path("Models/de/words.bin")));
}

} // namespace
