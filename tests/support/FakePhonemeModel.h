#pragma once
// Stand-ins for the phoneme model and its runtime in tests: no libtorch, fixed answers, and a
// record of what was asked.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/package/model/ModelContract.h"
#include "app/package/model/PhonemeModelRuntime.h"

namespace quendal {

// Gives `row` for every 20 ms frame of the input; `failure` set: every run throws it.
class FakePhonemeModel final : public PhonemeModel {
public:
    explicit FakePhonemeModel(std::vector<float> row, std::string name = {}) : row(std::move(row)), name(std::move(name)) {}

    PhonemeScoring::Logits run(const std::vector<float> &samples) const override
    {
        ++runs;
        if (failure)
            throw PhonemeModelError(*failure);
        return PhonemeScoring::Logits(samples.size() / ModelContract::kSamplesPerFrame, row);
    }

    std::vector<float> row;
    // Which file it was loaded from, so tests can tell models apart.
    std::string name;
    std::optional<std::string> failure;
    mutable std::atomic<int> runs = 0;
};

// Prepares by copying the package file (so tests can see which one became the prepared
// model) and loads FakePhonemeModels named by the prepared file's contents. Calls may come
// from the model worker; the fields are set by the test before and read after.
class FakeModelRuntime final : public PhonemeModelRuntime {
public:
    PreparedModelInfo prepare(const std::filesystem::path &packageFile, const std::filesystem::path &output,
                              int classCount) override
    {
        if (whilePreparing)
            whilePreparing();
        const std::lock_guard lock(mutex);
        preparedClassCounts.push_back(classCount);
        if (prepareFailure)
            throw PhonemeModelError(*prepareFailure);
        std::error_code error;
        std::filesystem::copy_file(packageFile, output, std::filesystem::copy_options::overwrite_existing, error);
        if (error)
            throw PhonemeModelError("cannot load " + packageFile.filename().string() + ": " + error.message());
        return {};
    }

    std::shared_ptr<const PhonemeModel> load(const std::filesystem::path &preparedFile, ComputeUnits units) override
    {
        const std::lock_guard lock(mutex);
        loadedUnits.push_back(units);
        if (loadFailure)
            throw PhonemeModelError(*loadFailure);
        std::ifstream in(preparedFile, std::ios::binary);
        if (!in)
            throw PhonemeModelError("cannot load " + preparedFile.filename().string());
        std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return std::make_shared<FakePhonemeModel>(row, contents);
    }

    std::mutex mutex;
    // One value per token of the test vocabulary (tests/data/model/phoneme_vocab.json).
    std::vector<float> row = std::vector<float>(6, 0.0f);
    std::optional<std::string> prepareFailure;
    // Runs first in every preparation, on its thread (a test holds a preparation there).
    std::function<void()> whilePreparing;
    std::optional<std::string> loadFailure;
    std::vector<int> preparedClassCounts;
    std::vector<ComputeUnits> loadedUnits;
};

} // namespace quendal
