// The phoneme model runtime as the application loads it: from its plugin, on first use, with
// failures of the plugin or of the model reported as model errors; libtorch loads with the
// stand-ins in place of OpenCV and OpenCL, and a plugin file that does not load gives way to
// its fallback.
#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "app/package/model/PhonemeModel.h"
#include "app/shell/RuntimePlugin.h"
#include "tests/app/package/model/ModelTestSupport.h"
#include "tests/support/TempAppEnvironment.h"
#include "QuendalPaths.h"

using namespace quendal;
namespace fs = std::filesystem;

namespace {

std::size_t argmax(const std::vector<float> &row)
{
    return std::size_t(std::max_element(row.begin(), row.end()) - row.begin());
}

// The files mapped into this process, one per line of /proc/self/maps that names one.
QStringList mappedFiles()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QStringList files;
    for (const QString &line : QString::fromUtf8(maps.readAll()).split(QLatin1Char('\n'))) {
        const qsizetype slash = line.indexOf(QLatin1Char('/'));
        if (slash >= 0 && !files.contains(line.mid(slash)))
            files.append(line.mid(slash));
    }
    return files;
}

// A file the loader refuses: not a library at all.
QString unloadableFile(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QLatin1String(RuntimePlugin::kFileName));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("not a library\n");
    return path;
}

} // namespace

TEST(RuntimePlugin, AMissingPluginFailsEveryModelStepAsAModelError)
{
    RuntimePlugin runtime(QStringLiteral("/nonexistent/libquendal_torch_runtime.so"));
    EXPECT_THROW(runtime.load("model.pt", ComputeUnits::all), PhonemeModelError);
    EXPECT_THROW(runtime.prepare("model.pt", "out.pt", 40), PhonemeModelError); // and again, without retrying
}

TEST(RuntimePlugin, TheBuiltPluginLoadsAndItsErrorsReachTheCaller)
{
    RuntimePlugin runtime(QString::fromUtf8(QUENDAL_TORCH_RUNTIME_PLUGIN));
    try {
        runtime.load(std::filesystem::temp_directory_path() / "quendal-no-such-model.pt", ComputeUnits::cpuOnly);
        FAIL() << "a missing model file loaded";
    } catch (const PhonemeModelError &error) {
        EXPECT_EQ(std::string(error.what()).find("no phoneme model runtime"), std::string::npos) << error.what();
    }
}

TEST(RuntimePlugin, RunsAModelWithStandInsMappedInPlaceOfOpenCvAndOpenCl)
{
    RuntimePlugin runtime; // as the application makes it
    QTemporaryDir dir;
    const fs::path prepared = fs::path(dir.path().toStdString()) / "prepared.pt";
    runtime.prepare(quendal::testing::modelData(QStringLiteral("tiny.pt")).toStdString(), prepared, 6);
    const auto model = runtime.load(prepared, ComputeUnits::cpuOnly);
    // The tiny model's classes: blank for silence, "a" for a tone, "s" for noise.
    const std::vector<std::pair<std::vector<float>, std::size_t>> cases{
        {quendal::testing::silence(), 0}, {quendal::testing::tone(), 1}, {quendal::testing::noise(), 2}};
    for (const auto &[signal, expected] : cases) {
        const PhonemeScoring::Logits logits = model->run(signal);
        ASSERT_EQ(logits.size(), 50u);
        for (const auto &row : logits)
            EXPECT_EQ(argmax(row), expected);
    }

    const QStringList files = mappedFiles();
    ASSERT_TRUE(files.contains(QString::fromUtf8(QUENDAL_TORCH_RUNTIME_PLUGIN))) << files.join('\n').toStdString();
    bool standIn = false;
    for (const QString &file : files) {
        const bool replaced = file.contains(QLatin1String("/libopencv_")) || file.contains(QLatin1String("/libOpenCL"));
        if (replaced) {
            EXPECT_TRUE(file.contains(QLatin1String("/torch-standins/"))) << "the real library is mapped: " << file.toStdString();
        }
        standIn = standIn || (replaced && file.endsWith(QLatin1String("/torch-standins/libopencv_core.so.406")));
        // What only the real OpenCV pulled in.
        EXPECT_FALSE(file.contains(QLatin1String("libQt5")) || file.contains(QLatin1String("libgdal"))) << file.toStdString();
    }
    EXPECT_TRUE(standIn) << files.join('\n').toStdString();
}

TEST(RuntimePlugin, APluginFileThatDoesNotLoadGivesWayToItsFallbackSayingWhyOnce)
{
    quendal::testing::TempAppEnvironment env;
    QTemporaryDir dir;
    const QString broken = unloadableFile(dir);

    RuntimePlugin runtime(broken, QString::fromUtf8(QUENDAL_TORCH_RUNTIME_PLUGIN));
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            runtime.load(fs::path(dir.path().toStdString()) / "no-such-model.pt", ComputeUnits::cpuOnly);
            FAIL() << "a missing model file loaded";
        } catch (const PhonemeModelError &error) {
            EXPECT_EQ(std::string(error.what()).find("no phoneme model runtime"), std::string::npos) << error.what();
        }
    }
    const QStringList lines = env.logLines();
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("W app: plugin ") + broken + QStringLiteral(" not loaded, loading ") +
                                    QString::fromUtf8(QUENDAL_TORCH_RUNTIME_PLUGIN)))
        << lines[0].toStdString();

    // With no fallback that loads either, the model steps fail with the fallback's reason.
    RuntimePlugin neither(broken, QStringLiteral("/nonexistent/libquendal_torch_runtime_plain.so"));
    try {
        neither.load("model.pt", ComputeUnits::cpuOnly);
        FAIL() << "a model loaded without a runtime";
    } catch (const PhonemeModelError &error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent/libquendal_torch_runtime_plain.so"), std::string::npos)
            << error.what();
    }
}
