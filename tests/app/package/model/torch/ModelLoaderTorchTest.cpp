// The model loader with the real runtime: it installs the tiny model and refuses one that breaks
// the model's contract, keeping the one it had.
#include <algorithm>

#include <gtest/gtest.h>

#include "app/package/model/torch/TorchModelRuntime.h"
#include "tests/app/package/model/ModelLoaderFixture.h"
#include "tests/support/QtPrinters.h"

using namespace quendal;
using namespace quendal::testing;

// Both broken packages go to the same loader as version 2, after the good one is installed as
// version 1, so a refusal has an earlier state to preserve.
TEST_F(ModelLoaderTest, TheRealRuntimeInstallsTheTinyModelAndRefusesOneThatBreaksTheContract)
{
    auto torch = std::make_shared<TorchModelRuntime>();
    makeLoader(LearnLanguage::de, torch);
    QFile tiny(modelData("tiny.pt"));
    ASSERT_TRUE(tiny.open(QIODevice::ReadOnly));
    writePackage(tiny.readAll());
    loader->install(1, true);
    settle();
    ASSERT_EQ(events, (QStringList{"compiling", "filesPresent 1", "ready", "installed"}));
    const auto model = loader->model();
    std::shared_ptr<const PhonemeModel> loaded = model;
    PhonemeScoring::Logits out;
    worker.sync([&] { out = loaded->run(tone()); });
    ASSERT_EQ(out.size(), 50u);
    // The distance from the row's start to its largest value is the class index, so the tone's
    // first frame must peak at class 1.
    EXPECT_EQ(std::max_element(out[0].begin(), out[0].end()) - out[0].begin(), 1);

    for (const char *broken : {"wrong-rank.pt", "wrong-classes.pt"}) {
        SCOPED_TRACE(broken);
        QFile file(modelData(broken));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        writePackage(file.readAll());
        // Drops the previous install's events, so the count and index below cover this attempt
        // alone.
        events.clear();
        loader->install(2, true);
        settle();
        ASSERT_EQ(events.size(), 2);
        // The shared prefix fits both refusals: "output [50, 6] is not of rank 3" and "output [1,
        // 50, 7] has 7 classes".
        EXPECT_TRUE(events[1].startsWith("failed: output [")) << events[1].toStdString();
        EXPECT_EQ(contents("installed.json"), R"({"version":1})");
        EXPECT_EQ(loader->model(), model);
    }
}
