#pragma once
// The benchmark-only phoneme model with the geometry of a large recognizer: made once into the
// build folder by tools/model/make_test_models.py with the system's python3-torch, never by the
// build and never checked in.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace quendal::bench {

// Makes `model` unless it exists; false when it could not be made.
inline bool ensureLargeModel(const std::filesystem::path &model, const std::string &python, const std::string &sourceDir)
{
    if (std::filesystem::exists(model))
        return true;
    std::filesystem::create_directories(model.parent_path());
    const std::string command =
        python + " '" + sourceDir + "/tools/model/make_test_models.py' large '" + model.string() + "'";
    std::fprintf(stderr, "making the benchmark model (once): %s\n", command.c_str());
    return std::system(command.c_str()) == 0 && std::filesystem::exists(model);
}

} // namespace quendal::bench
