// Builds the language package that ships with the app, one part per run, so the build runs the
// parts side by side and redoes only those whose inputs changed:
//   quendal_package_builder references <vocab_de.json> <package folder>
//   quendal_package_builder voices <vocab_de.json> <package folder>
//   quendal_package_builder sentences <level> <vocab_de.json> <content folder> <package folder>
//   quendal_package_builder credits <package folder>
//   quendal_package_builder manifest <package folder> <version>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "PackParts.h"
#include "PackageLayout.h"

namespace {

using namespace quendal::tools;

int usage()
{
    std::cerr << "usage: quendal_package_builder references|voices <vocabulary> <folder>\n"
                 "       quendal_package_builder sentences <level> <vocabulary> <content folder> <folder>\n"
                 "       quendal_package_builder credits <folder>\n"
                 "       quendal_package_builder manifest <folder> <version>\n";
    return 2;
}

int run(const std::vector<std::string> &args)
{
    if (args.empty())
        return usage();
    const std::string &part = args[0];
    if ((part == "references" || part == "voices") && args.size() == 3) {
        const auto vocabulary = PackParts::loadVocabulary(args[1]);
        if (part == "references")
            PackParts::writeReferences(vocabulary, args[2]);
        else
            PackParts::writeVoices(vocabulary, args[2]);
        return 0;
    }
    if (part == "sentences" && args.size() == 5) {
        PackParts::writeSentences(PackParts::loadVocabulary(args[2]), ContentLines::read(args[3]), args[1], args[4]);
        return 0;
    }
    if (part == "credits" && args.size() == 2) {
        PackParts::writeCredits(args[1]);
        return 0;
    }
    if (part == "manifest" && args.size() == 3) {
        PackageLayout::writeManifest(args[1], std::stoll(args[2]));
        return 0;
    }
    return usage();
}

} // namespace

int main(int argc, char **argv)
{
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception &error) {
        std::cerr << "quendal_package_builder: " << error.what() << '\n';
        return 1;
    }
}
