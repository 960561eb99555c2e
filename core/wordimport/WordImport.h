#pragma once
// Word lists written by an outside AI chat: the prompt that asks for them and the tolerant parser
// that reads the pasted answer.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/vocabulary/Levels.h"

namespace quendal::WordImport {

// One imported word; the import screen lets the learner edit every field.
struct Item {
    std::optional<Article> article;
    std::string word; // never empty
    std::optional<std::string> plural; // without article
    std::optional<std::string> translation;
    std::optional<std::string> example; // a German sentence
    std::optional<std::string> exampleTranslation;

    bool operator==(const Item &) const = default;
};

// The German prompt asking for `count` words on `topic` at `level` (count below 1: the learner's own
// word list in `topic`), one " | "-separated line per word, with `example` as the sample line.
std::string prompt(std::string_view language, std::string_view topic, int count, std::string_view level,
                   std::string_view notes, std::string_view example);

// The same prompt with a placeholder topic, 20 words, level A2 and no notes.
std::string promptTemplate(std::string_view language, std::string_view example);

// A word of the answer and whether it is selected at first: a line outside the rows of an
// answer in separated rows ("Fahrradteile" above a table) is offered, not selected.
struct Line {
    Item item;
    bool selected = true;

    bool operator==(const Line &) const = default;
};

// Reads pipe-separated lines, Markdown tables, tab- or semicolon-separated lines and numbered or
// bulleted lists; skips code fences, headings, header rows, repeated words and the chat's own
// talk (lines that read as sentences, not as a word or a short phrase). Never fails.
std::vector<Line> parseLines(std::string_view text);
// The words of parseLines, selected or not.
std::vector<Item> parse(std::string_view text);

} // namespace quendal::WordImport

template <> struct std::hash<quendal::WordImport::Item> {
    std::size_t operator()(const quendal::WordImport::Item &item) const noexcept;
};
