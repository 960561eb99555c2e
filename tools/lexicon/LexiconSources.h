#pragma once
// The texts whose words the lexicon must cover, gathered from a list of source files.
//
// The list has one source per line: "<kind> <path> [member,member…]"; "#" starts a comment.
// Paths are relative to the root folder; a "*" in the file name matches any text (a pattern
// that matches nothing is fine, a plain path that does not exist is an error). Kinds:
//   vocab     compact vocabulary file: every headword, plural and example sentence
//   wordbank  word bank file: the word of every row
//   text      plain text: every line
//   json      any JSON file: every string value, or with members given only the strings
//             beneath members of those names (keys are never words)
//   pronunciations  JSON object, headword -> espeak-ng phoneme input "[[…]]": the headwords
//             espeak-ng says wrong, as build_content.py checked and wrote them
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace quendal::tools {

struct LexiconSources {
    // Sentences and words, as written.
    std::vector<std::string> texts;
    // Headwords of the vocabulary: a phrase also gets an entry of its own, made of the
    // phones of its words, so a single-word lookup of the phrase finds it.
    std::vector<std::string> headwords;
    // Headwords to say from espeak-ng phoneme input instead of their letters, with that input.
    std::vector<std::pair<std::string, std::string>> pronunciations;
    // The files read, relative to the root, for the summary.
    std::vector<std::string> files;

    // Reads the list and every file it names; throws std::runtime_error naming the list line
    // or the file at fault.
    static LexiconSources read(const std::filesystem::path &list, const std::filesystem::path &root);
};

} // namespace quendal::tools
