#pragma once
// The pronunciation lexicon: for every word, the phone classes a native speaker produces.
// Words are found by a normalised key, one at a time or a whole sentence at once. The
// lexicon file is the one file the core reads itself.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/json/StrictJson.h"

namespace quendal {

struct Lexicon {
    using Phones = std::vector<std::string>;

    // A token of a sentence exactly as written, and its phones when it has an entry.
    struct SentenceEntry {
        std::string token;
        std::optional<Phones> phones;
        bool operator==(const SentenceEntry &) const = default;
    };

    // The file as stored: {"source": text (optional), "words": {key: [class, …]},
    // "spellings": {spelling key: [class, …]} (optional)}.
    struct File {
        std::optional<std::string> source;
        std::unordered_map<std::string, Phones> words;
        std::unordered_map<std::string, Phones> spellings;
        static File decode(const json::Node &n);
    };

    // The file could not be read at all (missing, unreadable, a folder).
    class ReadError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Lookup key → phone classes in spoken order.
    std::unordered_map<std::string, Phones> words;
    // Where the pronunciations come from; empty when the file does not say.
    std::string source;
    // Words whose key another word shares with another reading ("were" and "we're", "am" and
    // "a.m."), under their spelling key: each is found here before its key is tried.
    std::unordered_map<std::string, Phones> spellings;

    Lexicon() = default;
    Lexicon(std::unordered_map<std::string, Phones> words, std::string source,
            std::unordered_map<std::string, Phones> spellings = {});
    // Reads and decodes a lexicon file. Throws ReadError, or json::DecodeError naming the
    // file, the key path and the problem; there is no partly loaded lexicon.
    explicit Lexicon(const std::filesystem::path &file);
    // Decodes lexicon text; throws json::DecodeError naming `fileName`.
    static Lexicon decode(std::string_view text, std::string_view fileName);

    // The lookup key of a word: lower case (full mapping), letters only (with their
    // combining marks), canonically composed. "Haus," and "HAUS" give "haus", "E-Mail"
    // gives "email".
    static std::string key(std::string_view word);

    // The key with the apostrophes and full stops between its letters ("We’re" gives we're,
    // "U.S.," gives u.s): the spelling that tells apart words of one key.
    static std::string spellingKey(std::string_view word);

    // Phones of one word, or none when its key is empty or unknown. Digits are simply
    // dropped by the key ("A4" looks up "a"). A word listed under its spelling key takes
    // those phones.
    std::optional<Phones> phones(std::string_view word) const;

    // Splits a text at white space and looks up every token, in order. A token with any
    // numeric character ("3", "A4", "½") is never looked up; punctuation stays in the token
    // but not in its key.
    std::vector<SentenceEntry> phonesInSentence(std::string_view text) const;

    bool operator==(const Lexicon &) const = default;
};

} // namespace quendal
