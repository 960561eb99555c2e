// Assesses a recording against a German word or sentence with the language package the build
// made (or another package folder) and prints per-word and per-sound verdicts as JSON:
//   quendal_assess <take.wav> "<word or sentence>" [<package folder>]
// The model is prepared on the first run with a model file and kept in the user's cache folder.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>

#include "AssessCommand.h"
#include "QuendalPaths.h"
#include "app/foundation/time/SerialQueue.h"

int main(int argc, char **argv)
{
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: quendal_assess <take.wav> \"<German word or sentence>\" [<package folder>]\n";
        return 2;
    }
    try {
        const std::filesystem::path package = argc == 4 ? argv[3] : QUENDAL_BUILT_PACKAGE_DIR;
        const auto cache = quendal::tools::PreparedModelCache::defaultFolder();
        std::cout << quendal::tools::assessTake(argv[1], argv[2], package, cache).dump(1) << '\n' << std::flush;
        // Once the log's queued lines are written nothing is left to do: the destructors of
        // libtorch's and Qt's statics and the unloading of their libraries would add a tenth of
        // a second to every run.
        quendal::SerialQueue::drainAll();
        std::_Exit(std::ferror(stdout) ? 1 : 0);
    } catch (const std::exception &error) {
        std::cerr << "quendal_assess: " << error.what() << '\n';
        return 1;
    }
}
