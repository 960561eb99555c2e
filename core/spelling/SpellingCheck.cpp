/*
 * Scores a spoken spelling by aligning two sequences. The word becomes a list of letters with
 * their accepted key sequences, and the heard words become table keys, with those that stand for
 * no letter set aside. The check then computes how many letters can be matched from each pair of
 * positions and walks forward, using these counts to label letters correct, wrong or missing and
 * heard words surplus. One function maps a word to its key both for the check and for choosing the
 * vocabulary's alternatives, so the two agree.
 */
#include "core/spelling/SpellingCheck.h"

#include <algorithm>
#include <map>

#include "core/text/UnicodeText.h"

namespace quendal::SpellingCheck {
namespace {

// Code words of older tables that learners still use.
const std::map<std::string, std::string, std::less<>> &alternatives()
{
    // Keys have the form lettersOf gives with hyphens kept. The lookup does not drop hyphens, so
    // "xray" and "x-ray" need an entry each.
    static const std::map<std::string, std::string, std::less<>> table{
        {"siegfried", "S"}, {"zeppelin", "Z"}, {"nathan", "N"}, {"konrad", "K"},
        {"xaver", "X"},     {"ypern", "Y"},    {"xray", "X"},   {"x-ray", "X"},
        {"juliet", "J"},    {"juliett", "J"},  {"alpha", "A"},  {"alfa", "A"},
    };
    return table;
}

// Lower-cased letters (any script) with their combining marks, and hyphens when asked.
std::string lettersOf(std::string_view word, bool keepHyphens)
{
    std::u32string out;
    bool afterLetter = false;
    for (char32_t c : text::toCodePoints(text::nfc(text::toLower(word)))) {
        // A mark counts only after a letter or another kept mark, so a stray accent in front is
        // dropped. Blanks go too, which turns "Umlaut Aachen" into "umlautaachen".
        const bool keep = text::isLetter(c) || (afterLetter && text::isMark(c)) || (keepHyphens && c == U'-');
        if (keep)
            out.push_back(c);
        afterLetter = keep && c != U'-';
    }
    return text::fromCodePoints(out);
}

std::string withoutHyphens(std::string s)
{
    std::erase(s, '-');
    return s;
}

struct Recognised {
    std::string letter;
    // The words as heard; "Umlaut" and the word after it are joined by a blank.
    std::string heard;
};

// One expected letter and the recognised sequences that spell it correctly.
struct Expected {
    std::string character;
    std::string codeWord;
    std::vector<std::vector<std::string>> spellings;
};

// The key a spelled letter was looked up under: its own character, or the group whose code word it carries.
std::string keyOf(const SpellingAlphabet::Letter &l, const SpellingAlphabet &alphabet)
{
    // The letter must have a code word. Example: the S of a SCH group carries "Schule", but S
    // itself maps to "Samuel", so the search below finds SCH.
    const auto own = alphabet.words.find(l.character);
    if (own != alphabet.words.end() && own->second == *l.word)
        return l.character;
    for (const auto &[key, word] : alphabet.words)
        if (word == *l.word && key.starts_with(l.character))
            return key;
    return l.character;
}

// Every way to cut a key into keys of the table: "SCH" → SCH, S·CH, S·C·H.
void segmentations(const std::vector<std::string> &chars, std::size_t from, const SpellingAlphabet &alphabet,
                   std::vector<std::string> &prefix, std::vector<std::vector<std::string>> &out)
{
    if (from == chars.size()) {
        out.push_back(prefix);
        return;
    }
    std::string piece;
    // Shorter pieces are tried first, so SCH yields S·C·H, then S·CH, then SCH. The branches share
    // prefix, so each piece is taken off again after its branch.
    for (std::size_t end = from; end < chars.size(); ++end) {
        piece += chars[end];
        if (!alphabet.words.contains(piece))
            continue;
        prefix.push_back(piece);
        segmentations(chars, end + 1, alphabet, prefix, out);
        prefix.pop_back();
    }
}

std::vector<Expected> expectedLetters(std::string_view word, const SpellingAlphabet &alphabet)
{
    std::vector<Expected> out;
    for (const auto &l : alphabet.spell(word)) {
        // A character without a code word, such as a hyphen, is left out of the check instead of
        // counting as missing.
        if (!l.word)
            continue;
        Expected e{l.character, *l.word, {}};
        const std::string key = keyOf(l, alphabet);
        const auto chars = text::graphemes(key);
        if (chars.size() > 1) {
            std::vector<std::string> prefix;
            segmentations(chars, 0, alphabet, prefix, e.spellings);
        }
        if (e.spellings.empty())
            e.spellings.push_back({key});
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<Recognised> recognise(const std::vector<std::string> &heard, const SpellingAlphabet &alphabet,
                                  std::vector<std::string> &extra)
{
    std::vector<Recognised> out;
    for (std::size_t i = 0; i < heard.size(); ++i) {
        // Punctuation around "Umlaut" is tolerated like around any code word.
        if (lettersOf(heard[i], true) == "umlaut" && i + 1 < heard.size()) {
            // "Umlaut" is consumed together with the next word only if that word stands for a
            // letter; otherwise it is handled below like any other word.
            if (auto base = letter(heard[i + 1], alphabet)) {
                static const std::map<std::string, std::string> umlauts{{"A", "Ä"}, {"O", "Ö"}, {"U", "Ü"}};
                const auto u = umlauts.find(*base);
                // "Umlaut Aachen" gives A and so Ä; a base without an entry in umlauts keeps its
                // own key.
                out.push_back({u == umlauts.end() ? *base : u->second, "Umlaut " + heard[i + 1]});
                ++i;
                continue;
            }
        }
        if (auto l = letter(heard[i], alphabet))
            out.push_back({*l, heard[i]});
        else
            extra.push_back(heard[i]);
    }
    return out;
}

// Length of the spelling of `e` that the recognised letters start with at `k`, or 0.
std::size_t matchAt(const Expected &e, const std::vector<Recognised> &rec, std::size_t k)
{
    // The spellings of one key cut up the same characters, so none is the beginning of another. At
    // most one can fit at k, and their order does not matter.
    for (const auto &spelling : e.spellings) {
        if (k + spelling.size() > rec.size())
            continue;
        bool same = true;
        for (std::size_t t = 0; t < spelling.size() && same; ++t)
            same = rec[k + t].letter == spelling[t];
        if (same)
            return spelling.size();
    }
    return 0;
}

} // namespace

int Result::correctCount() const
{
    return static_cast<int>(std::count_if(items.begin(), items.end(), [](const Item &i) {
        return i.status == Status::correct;
    }));
}

bool Result::isPerfect() const
{
    return extraWords.empty()
        && std::all_of(items.begin(), items.end(), [](const Item &i) { return i.status == Status::correct; });
}

std::optional<std::string> letter(std::string_view spokenWord, const SpellingAlphabet &alphabet)
{
    const std::string normalised = lettersOf(spokenWord, true);
    if (normalised.empty())
        return std::nullopt;

    // Both sides drop hyphens here, so "X-ray" and "Xray" agree. The table's own code words are
    // tried before the alternatives.
    const std::string bare = withoutHyphens(normalised);
    for (const auto &[key, word] : alphabet.words)
        if (lettersOf(word, false) == bare)
            return key;

    if (const auto alt = alternatives().find(normalised); alt != alternatives().end())
        if (alphabet.words.contains(alt->second) || alphabet.kind == SpellingAlphabet::Kind::germanLegacy)
            return alt->second;

    // A lone letter may carry marks and still be one grapheme; "ch" is two, so it is not taken for
    // the CH key.
    if (text::graphemeCount(normalised) == 1) {
        const std::string upper = text::toUpper(normalised);
        if (alphabet.words.contains(upper))
            return upper;
    }
    return std::nullopt;
}

std::vector<std::string> vocabulary(const SpellingAlphabet &alphabet)
{
    std::vector<std::string> out;
    // The search keeps the order of insertion and adds a repeated word once, such as the "Umlaut"
    // that starts three code words of the DIN table.
    auto add = [&out](const std::string &word) {
        if (std::find(out.begin(), out.end(), word) == out.end())
            out.push_back(word);
    };
    for (const auto &[key, codeWord] : alphabet.words) {
        std::size_t from = 0;
        while (from < codeWord.size()) {
            // For the last word find gives npos; min turns that into the end of the text.
            const std::size_t blank = std::min(codeWord.find(' ', from), codeWord.size());
            if (blank > from)
                add(codeWord.substr(from, blank - from));
            from = blank + 1;
        }
    }
    // The same test the check makes: an alternative counts where its letter is in the table.
    for (const auto &[alternative, key] : alternatives())
        if (letter(alternative, alphabet) == key)
            add(text::toUpper(alternative.substr(0, 1)) + alternative.substr(1));
    return out;
}

Result check(std::string_view expected, const std::vector<std::string> &heard, const SpellingAlphabet &alphabet)
{
    Result result;
    const auto exp = expectedLetters(expected, alphabet);
    // Unrecognised words enter extraWords here, so they come before the surplus letters added by
    // the walk below, whatever their place in the speech.
    const auto rec = recognise(heard, alphabet, result.extraWords);
    const std::size_t E = exp.size(), R = rec.size();

    // L(i, j): most letters matched between exp[i..] and rec[j..].
    std::vector<int> table((E + 1) * (R + 1), 0);
    auto L = [&](std::size_t i, std::size_t j) -> int & { return table[i * (R + 1) + j]; };
    for (std::size_t i = E; i-- > 0;)
        for (std::size_t j = R; j-- > 0;) {
            // Skipping either side is weighed against a match, because a match may use up several
            // recognised letters that later letters could need.
            int best = std::max(L(i + 1, j), L(i, j + 1));
            if (const auto t = matchAt(exp[i], rec, j))
                best = std::max(best, L(i + 1, j + t) + 1);
            L(i, j) = best;
        }

    auto heardText = [&](std::size_t from, std::size_t count) {
        std::string out = rec[from].heard;
        for (std::size_t t = 1; t < count; ++t)
            out += " " + rec[from + t].heard;
        return out;
    };

    std::size_t l = 0, k = 0;
    while (l < E) {
        const auto &e = exp[l];
        if (k == R) {
            result.items.push_back({e.character, e.codeWord, std::nullopt, Status::missing});
            ++l;
            continue;
        }
        // A fitting spelling is taken only when it lies on a best alignment, that is, when one
        // plus the count after it reaches L(l, k).
        if (const auto t = matchAt(e, rec, k); t > 0 && L(l + 1, k + t) + 1 == L(l, k)) {
            result.items.push_back({e.character, e.codeWord, heardText(k, t), Status::correct});
            ++l;
            k += t;
        } else if (L(l, k + 1) > L(l + 1, k + 1)) {
            // Taking this letter as a wrong attempt would lose a later match: it is surplus.
            result.extraWords.push_back(rec[k].heard);
            ++k;
        } else if (L(l, k + 1) >= L(l + 1, k)) {
            // Example: for "AB" heard as Delta, Bravo with the NATO table, L(0, 1), L(1, 0) and
            // L(1, 1) are all 1, so Delta is a wrong A and Bravo still matches B.
            result.items.push_back({e.character, e.codeWord, rec[k].heard, Status::wrong});
            ++l;
            ++k;
        } else {
            // Example: for "AB" heard as Bravo alone, L(1, 0) = 1 beats L(0, 1) = 0, so A is
            // missing and Bravo stays available for B.
            result.items.push_back({e.character, e.codeWord, std::nullopt, Status::missing});
            ++l;
        }
    }
    for (; k < R; ++k)
        result.extraWords.push_back(rec[k].heard);
    return result;
}

} // namespace quendal::SpellingCheck
