#pragma once
// The phones of a word without the package's lexicon: a small read-only table from the
// learning language's content file "builtin-patterns.json" (for German a resource of the
// application; for English and Persian a file of the installed package). The voice ribbon asks
// it for a word's expected phones while no lexicon is loaded.
//
// The file: a JSON object of word key → entry, an entry holding "phones" (the phone-span records
// of the reference clips; only "c" is used), "stress" (an integer, unused) and "classes" (texts),
// all optional, null counting as absent. A value of the wrong type anywhere makes the whole file
// unreadable: the table is then empty. Keys are taken as stored (lower case, trimmed, to be found).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/audio/ReferenceRecords.h"
#include "app/foundation/settings/LearnLanguage.h"
#include "core/json/StrictJson.h"

namespace quendal::BuiltinPatterns {

struct Entry {
    std::optional<std::vector<ReferencePhoneSpan>> phones;
    std::optional<std::int64_t> stress;
    std::optional<std::vector<std::string>> classes;

    bool operator==(const Entry &) const = default;
    static Entry decode(const json::Node &n);
};

using Table = std::map<std::string, Entry>;

// The file name, without the extension, as the learning language's content names it.
inline constexpr char kContentName[] = "builtin-patterns";

// The key of a word: lower case (full mapping, whatever the user's locale), white space and line
// breaks cut from both ends; inner characters, punctuation included, stay. Also the ribbon's key.
std::string key(std::string_view word);

// Decodes the file's text; throws json::DecodeError naming the file.
Table decode(std::string_view text);

// The word's phone labels in the table: the "c" of every phone span when there is at least one,
// else the classes as stored (an empty list stays empty); none without an entry or either list.
std::optional<std::vector<std::string>> find(const Table &table, std::string_view word);

// find() in the table of `language`. Any thread. Each language's table is
// read on its first lookup and read again when its file has changed since (new package
// content); a missing or unreadable file gives the empty table, without a message.
std::optional<std::vector<std::string>> lookup(std::string_view word, LearnLanguage language);

} // namespace quendal::BuiltinPatterns
