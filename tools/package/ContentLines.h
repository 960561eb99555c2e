#pragma once
// Every sentence of the built-in course content that a screen plays by its clip key: dialog
// lines, grammar rule examples and card sentences, listening and reading sentences and
// questions, each with the level of its content file and the text the clip must speak.
#include <filesystem>
#include <string>
#include <vector>

namespace quendal::tools {

struct ContentLine {
    std::string key;   // the content's "audio" value, e.g. "d_kennenlernen_0"
    std::string level; // "A1" … "C1"
    std::string text;
    std::string gender; // of the person speaking it ("f", "m"), empty when none is named

    bool operator==(const ContentLine &) const = default;
};

namespace ContentLines {

// The lines of the content files in `resources` ("dialog-*.json", "grammar-<topic>.json",
// "listening-*.json", "reading-*.json"), by key. A key listed twice with another text or level,
// a clip without a sentence and a file that does not decode are faults of the content: they
// throw std::runtime_error.
std::vector<ContentLine> read(const std::filesystem::path &resources);

// The content files read() takes its lines from, sorted.
std::vector<std::filesystem::path> files(const std::filesystem::path &resources);

} // namespace ContentLines
} // namespace quendal::tools
