#pragma once
// The forms under which a typed word is looked up in a bilingual dictionary.
#include <string>
#include <string_view>
#include <vector>

namespace quendal {

class Vocabulary;

struct LookupForm {
    std::string key;      // the index headword to find
    std::string spelling; // how the word is written, to prefer the entry written so

    bool operator==(const LookupForm &) const = default;
};

// In order: the word as typed (trimmed), then lower-cased; then the base forms the vocabulary
// knows, each as written and lower-cased: the entry it finds for the word (articles stripped,
// any case) and the singular of the entry whose plural the word is. No key twice, none empty.
// `vocabulary` may be null.
std::vector<LookupForm> lookupForms(std::string_view typed, const Vocabulary *vocabulary);

} // namespace quendal
