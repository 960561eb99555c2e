#pragma once
// A whole file as bytes, for the package steps that read content, lists and manifests.
#include <filesystem>
#include <string>

namespace quendal::tools {

// Throws std::runtime_error naming a file that cannot be read.
std::string fileText(const std::filesystem::path &file);

} // namespace quendal::tools
