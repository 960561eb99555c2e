// Builds the language package that ships with the app, one part per run, so the build runs the
// parts side by side and redoes only those whose inputs changed, and makes a release of it for a
// package host:
//   quendal_package_builder references|voices <vocabulary> <folder> [--lang de|en|fa]
//                           [--words <extra words>] [--pronunciations <pronunciations.json>]
//   quendal_package_builder sentences <level> <vocabulary> <content folder> <folder> [--lang de|en|fa]
//   quendal_package_builder credits <package folder>
//   quendal_package_builder manifest <package folder> <version> [en] [fa]
//   quendal_package_builder release <package folder> <release folder> <base address> [--version <n>]
// A further language's parts go into its folder of the package ("en", "fa"); the manifest lists
// the further languages named.
#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <QUrl>

#include "PackParts.h"
#include "PackageLayout.h"
#include "PackageRelease.h"

namespace {

using namespace quendal::tools;

int usage()
{
    std::cerr << "usage: quendal_package_builder references|voices <vocabulary> <folder> [--lang de|en|fa]\n"
                 "                               [--words <file>] [--pronunciations <file>]\n"
                 "       quendal_package_builder sentences <level> <vocabulary> <content folder> <folder> [--lang de|en|fa]\n"
                 "       quendal_package_builder credits <folder>\n"
                 "       quendal_package_builder manifest <folder> <version> [en] [fa]\n"
                 "       quendal_package_builder release <package folder> <release folder> <base address> [--version <n>]\n";
    return 2;
}

// Splits "--name value" pairs off the end of the arguments; false on a stray or unknown option.
bool takeOptions(std::vector<std::string> &args, const std::vector<std::string> &known,
                 std::map<std::string, std::string> &options)
{
    std::size_t first = args.size();
    for (std::size_t i = 0; i < args.size(); ++i)
        if (args[i].rfind("--", 0) == 0) {
            first = i;
            break;
        }
    for (std::size_t i = first; i < args.size(); i += 2) {
        if (i + 1 >= args.size() || std::find(known.begin(), known.end(), args[i]) == known.end())
            return false;
        options[args[i]] = args[i + 1];
    }
    args.resize(first);
    return true;
}

std::string option(const std::map<std::string, std::string> &options, const std::string &name, const std::string &fallback = {})
{
    const auto it = options.find(name);
    return it == options.end() ? fallback : it->second;
}

int run(std::vector<std::string> args)
{
    if (args.empty())
        return usage();
    const std::string part = args[0];
    std::map<std::string, std::string> options;
    if ((part == "references" || part == "voices")
        && takeOptions(args, {"--lang", "--words", "--pronunciations"}, options) && args.size() == 3) {
        const auto vocabulary = PackParts::loadVocabulary(args[1]);
        const auto words = PackParts::loadWords(option(options, "--lang", "de"), option(options, "--words"),
                                                option(options, "--pronunciations"));
        if (part == "references")
            PackParts::writeReferences(vocabulary, args[2], words);
        else
            PackParts::writeVoices(vocabulary, args[2], words);
        return 0;
    }
    if (part == "sentences" && takeOptions(args, {"--lang"}, options) && args.size() == 5) {
        PackParts::writeSentences(PackParts::loadVocabulary(args[2]), ContentLines::read(args[3]), args[1], args[4],
                                  option(options, "--lang", "de"));
        return 0;
    }
    if (part == "credits" && args.size() == 2) {
        PackParts::writeCredits(args[1]);
        return 0;
    }
    if (part == "manifest" && args.size() >= 3) {
        PackageLayout::writeManifest(args[1], std::stoll(args[2]), std::vector<std::string>(args.begin() + 3, args.end()));
        return 0;
    }
    if (part == "release" && takeOptions(args, {"--version"}, options) && args.size() == 4) {
        const std::string version = option(options, "--version");
        const QUrl base(QString::fromStdString(args[3]), QUrl::StrictMode);
        PackageRelease::write(args[1], args[2], base, version.empty() ? std::nullopt : std::optional(std::stoll(version)));
        std::cout << "release in " << args[2] << ", manifest at "
                  << PackageRelease::manifestUrl(base).toString().toStdString() << '\n';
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
