#include "core/wordimport/WordImport.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

#include "core/text/UnicodeText.h"

namespace quendal::WordImport {
namespace {

using Text = std::u32string;
// Lines and cells are views into the pasted text until a cell needs its marks removed: a long
// paste is not copied line by line.
using View = std::u32string_view;

bool isLineBreak(char32_t c)
{
    return c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' || c == U'\u0085' || c == U'\u2028'
        || c == U'\u2029';
}

// Inside one line the only white space left is spaces and tabs.
bool isBlank(char32_t c) { return text::isWhitespace(c) && !isLineBreak(c); }

View trim(View s)
{
    std::size_t begin = 0, end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.substr(begin, end - begin);
}

std::vector<View> split(View s, char32_t separator)
{
    std::vector<View> out;
    for (std::size_t start = 0;;) {
        const std::size_t at = s.find(separator, start);
        out.push_back(s.substr(start, at == View::npos ? View::npos : at - start));
        if (at == View::npos)
            return out;
        start = at + 1;
    }
}

// Every "**" (left to right, not overlapping), then every "`", each in one pass over the
// cell: erasing them one at a time costs quadratic time on a long paste of marks.
void removeMarks(Text &s)
{
    std::size_t out = 0;
    for (std::size_t in = 0; in < s.size(); ++in) {
        if (s[in] == U'*' && in + 1 < s.size() && s[in + 1] == U'*')
            ++in;
        else
            s[out++] = s[in];
    }
    s.resize(out);
    std::erase(s, U'`');
}

// Separator row of a Markdown table: only pipes, dashes, colons and blanks.
bool isTableRule(View line)
{
    for (char32_t c : line)
        if (c != U'|' && c != U'-' && c != U':' && !isBlank(c))
            return false;
    return true;
}

// Markdown divider: three or more of one of "*", "-", "_", blanks between them allowed ("***",
// "* * *", "___"). Read as a list it would leave a word of marks.
bool isDivider(View line)
{
    const char32_t mark = line.front();
    if (mark != U'*' && mark != U'-' && mark != U'_')
        return false;
    std::size_t marks = 0;
    for (char32_t c : line) {
        if (c == mark)
            ++marks;
        else if (!isBlank(c))
            return false;
    }
    return marks >= 3;
}

// Removes a bullet and then a leading "12." or "3)" followed by white space.
View stripListMarker(View line)
{
    if (!line.empty()) {
        const char32_t first = line.front();
        // "**word**" opens with bold, not with a bullet.
        const bool bold = first == U'*' && line.size() > 1 && line[1] == U'*';
        if ((first == U'-' || first == U'*' || first == U'\u2022' || first == U'\u00B7') && !bold)
            line.remove_prefix(1);
    }
    std::size_t i = 0;
    while (i < line.size() && text::isWhitespace(line[i]))
        ++i;
    const std::size_t digits = i;
    while (i < line.size() && text::isDecimalDigit(line[i]))
        ++i;
    if (i > digits && i < line.size() && (line[i] == U'.' || line[i] == U')')) {
        std::size_t after = i + 1;
        while (after < line.size() && text::isWhitespace(line[after]))
            ++after;
        if (after > i + 1)
            line.remove_prefix(after);
    }
    return trim(line);
}

std::vector<Text> cells(View content)
{
    std::vector<View> pieces;
    if (content.find(U'|') != Text::npos) {
        pieces = split(content, U'|');
        if (content.front() == U'|')
            pieces.erase(pieces.begin());
        if (content.back() == U'|' && !pieces.empty())
            pieces.pop_back();
    } else if (content.find(U'\t') != Text::npos) {
        pieces = split(content, U'\t');
    } else if (content.find(U';') != Text::npos) {
        pieces = split(content, U';');
    } else {
        pieces = {content};
    }
    std::vector<Text> out;
    out.reserve(pieces.size());
    for (View piece : pieces) {
        Text cell(trim(piece));
        removeMarks(cell);
        if (const View kept = trim(cell); kept.size() != cell.size()) // marks may have stood around blanks
            cell = Text(kept);
        out.push_back(std::move(cell));
    }
    return out;
}

std::optional<Article> articleOf(const Text &cell)
{
    return articleFromRaw(text::toLower(text::fromCodePoints(cell)));
}

bool isDash(const Text &cell) { return cell == U"-" || cell == U"\u2013"; }

// "der Tisch" → (der, "Tisch"); anything else → none.
std::optional<std::pair<Article, Text>> splitArticle(const Text &s)
{
    const auto space = s.find(U' ');
    if (space == Text::npos || space == 0)
        return std::nullopt;
    const Text rest(trim(View(s).substr(space + 1)));
    if (rest.empty())
        return std::nullopt;
    if (const auto article = articleOf(s.substr(0, space)))
        return std::pair{*article, rest};
    return std::nullopt;
}

std::optional<Item> itemFrom(std::vector<Text> row)
{
    while (!row.empty() && row.back().empty())
        row.pop_back();
    if (row.empty())
        return std::nullopt;

    Item item;
    std::size_t next = 0;
    const Text &first = row.front();
    if (row.size() >= 2 && (first.empty() || isDash(first) || articleOf(first))) {
        item.article = articleOf(first);
        ++next;
    }
    Text word = row[next++];
    if (!item.article) {
        if (auto split = splitArticle(word)) {
            item.article = split->first;
            word = split->second;
        }
    }
    item.word = text::fromCodePoints(word);

    auto column = [&]() -> std::optional<std::string> {
        if (next >= row.size())
            return std::nullopt;
        const Text &cell = row[next++];
        if (cell.empty() || isDash(cell))
            return std::nullopt;
        return text::fromCodePoints(cell);
    };
    item.plural = column();
    item.translation = column();
    item.example = column();
    item.exampleTranslation = column();
    if (item.plural) {
        if (auto split = splitArticle(text::toCodePoints(*item.plural)))
            item.plural = text::fromCodePoints(split->second);
    }
    return item;
}

Text cleanWord(const std::string &word)
{
    // Straight quotes and both marks of the German („…“, ‚…‘) and typographic (“…”, ‘…’) pairs.
    static const Text edges = U".,:!?\"\u201E\u201C\u201D'\u201A\u2018\u2019";
    const Text w = text::toCodePoints(word);
    std::size_t begin = 0, end = w.size();
    // Blanks go too, so that a quoted blank is no word and „ Haus “ is "Haus".
    auto edge = [](char32_t c) { return edges.find(c) != Text::npos || isBlank(c); };
    while (begin < end && edge(w[begin]))
        ++begin;
    while (end > begin && edge(w[end - 1]))
        --end;
    return w.substr(begin, end - begin);
}

// Sentence marks that end a clause.
bool isSentenceMark(char32_t c) { return c == U'.' || c == U'!' || c == U'?' || c == U':'; }

std::size_t wordCount(View s)
{
    std::size_t count = 0;
    bool inWord = false;
    for (char32_t c : s) {
        if (isBlank(c))
            inWord = false;
        else if (!inWord) {
            inWord = true;
            ++count;
        }
    }
    return count;
}

// A word cell that reads as the chat's own talk ("Hier sind 20 Wörter zum Thema Fahrrad:",
// "Gerne! Hier ist die Liste"): a word or a short phrase is at most four words, has no clause
// mark inside and does not introduce what follows. A colon after the word of a row that goes on
// ("| die | Uhr: | die Uhren |") introduces nothing: it is a stray mark.
bool readsAsProse(View cell, bool rowGoesOn = false)
{
    if (cell.empty())
        return false;
    if ((cell.back() == U':' && !rowGoesOn) || wordCount(cell) > 4)
        return true;
    for (std::size_t i = 1; i + 1 < cell.size(); ++i)
        if (isSentenceMark(cell[i]) && !isBlank(cell[i - 1]) && isBlank(cell[i + 1]))
            return true;
    return false;
}

// A line of one cell, no separator: on top of the prose test, a short exclamation or question
// ("Viel Spaß!", "Alles klar?") and a sentence of three words or more are talk, not a word.
bool lineReadsAsProse(View content)
{
    if (readsAsProse(content))
        return true;
    const std::size_t words = wordCount(content);
    const char32_t last = content.back();
    return (words >= 2 && (last == U'!' || last == U'?')) || (words >= 3 && last == U'.');
}

// A line in one of the separated forms the prompt and the parser know.
bool hasSeparator(View content)
{
    return content.find(U'|') != View::npos || content.find(U'\t') != View::npos || content.find(U';') != View::npos;
}

// Markdown headings ("## Fahrrad") title the answer.
bool isHeading(View line) { return line.front() == U'#'; }

} // namespace

std::string prompt(std::string_view language, std::string_view topic, int count, std::string_view level,
                   std::string_view notes, std::string_view example)
{
    const std::string lang(language), lvl(level);
    const std::string trimmedTopic = text::trim(topic), trimmedNotes = text::trim(notes);
    std::vector<std::string> lines{"Du bist Deutschlehrer. Erstelle Lernwörter für mich."};
    if (count >= 1)
        lines.push_back("Thema: " + trimmedTopic + ". Genau " + std::to_string(count) + " Wörter, Niveau " + lvl
                        + ".");
    else
        lines.push_back("Meine Wörter: " + trimmedTopic + ". Niveau " + lvl + ".");
    if (!trimmedNotes.empty())
        lines.push_back("Hinweise: " + trimmedNotes);
    lines.push_back("Antworte NUR mit Zeilen in genau dieser Form, ohne Überschrift, ohne Nummern, ohne weitere "
                    "Erklärungen:");
    lines.push_back("Artikel | Wort | Plural | Übersetzung (" + lang
                    + ") | einfacher deutscher Beispielsatz | Übersetzung des Satzes (" + lang + ")");
    lines.push_back("Regeln: Nomen mit der/die/das; Verben im Infinitiv, Artikel und Plural leer lassen; "
                    "Beispielsätze einfach und alltagsnah.");
    lines.push_back("Beispiel:");
    lines.emplace_back(example);

    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += '\n';
        out += lines[i];
    }
    return out;
}

std::string promptTemplate(std::string_view language, std::string_view example)
{
    return prompt(language, "[hier eintragen]", 20, "A2", "", example);
}

std::vector<Line> parseLines(std::string_view pasted)
{
    const Text all = text::toCodePoints(pasted);
    // The list markers stripped and the lines that never hold a word dropped.
    std::vector<View> contents;
    for (std::size_t start = 0, at = 0; at <= all.size(); ++at) {
        if (at < all.size() && !isLineBreak(all[at]))
            continue;
        const View trimmed = trim(View(all).substr(start, at - start));
        start = at + 1;
        if (trimmed.empty() || trimmed.starts_with(U"```") || isTableRule(trimmed) || isDivider(trimmed)
            || isHeading(trimmed))
            continue;
        if (const View content = stripListMarker(trimmed); !content.empty())
            contents.push_back(content);
    }
    // Once the chat answered in separated rows, a line without a separator is mostly its talk
    // around them: one that ends like a sentence ("Gerne!", "Hier sind deine Wörter:") is
    // dropped, any other is offered without being selected.
    const bool rows = std::any_of(contents.begin(), contents.end(), hasSeparator);

    std::vector<Line> result;
    std::unordered_set<std::string> seen;
    for (const View content : contents) {
        const bool separated = hasSeparator(content);
        if (!separated && (lineReadsAsProse(content) || (rows && isSentenceMark(content.back()))))
            continue;
        auto item = itemFrom(cells(content));
        if (!item)
            continue;
        const bool goesOn = item->plural || item->translation || item->example || item->exampleTranslation;
        if (readsAsProse(text::toCodePoints(item->word), goesOn))
            continue;
        const Text word = cleanWord(item->word);
        if (word.empty())
            continue;
        const std::string lower = text::toLower(text::fromCodePoints(word));
        if (lower == "wort" || lower == "word" || lower == "artikel" || lower == "article")
            continue;
        if (!seen.insert(lower).second)
            continue; // the first spelling wins
        item->word = text::fromCodePoints(word);
        result.push_back({std::move(*item), separated || !rows});
    }
    return result;
}

std::vector<Item> parse(std::string_view pasted)
{
    std::vector<Item> items;
    for (Line &line : parseLines(pasted))
        items.push_back(std::move(line.item));
    return items;
}

} // namespace quendal::WordImport

std::size_t std::hash<quendal::WordImport::Item>::operator()(const quendal::WordImport::Item &item) const noexcept
{
    const std::hash<std::string> text;
    std::size_t seed = item.article ? static_cast<std::size_t>(*item.article) + 1 : 0;
    auto mix = [&seed](std::size_t v) { seed ^= v + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
    mix(text(item.word));
    for (const auto *field : {&item.plural, &item.translation, &item.example, &item.exampleTranslation})
        mix(*field ? text(**field) + 1 : 0);
    return seed;
}
