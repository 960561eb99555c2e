#include "core/visuals/HyphenPatternLoader.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <hyphen.h>

namespace quendal {
namespace {

// libhyphen reads each line with fgets into a buffer of MAX_CHARS bytes: 99 bytes and a NUL.
constexpr std::size_t kLineBytes = MAX_CHARS - 1;
// The charset line goes through a buffer of MAX_NAME bytes.
constexpr std::size_t kNameBytes = MAX_NAME - 1;

// Strings that never move, carved from large blocks.
class Arena {
public:
    char *copy(const char *text, std::size_t size)
    {
        char *out = allocate(size + 1);
        std::memcpy(out, text, size);
        out[size] = '\0';
        return out;
    }
    char *copy(const char *text) { return copy(text, std::strlen(text)); }

private:
    char *allocate(std::size_t size)
    {
        if (size > left_) {
            const std::size_t block = std::max(size, kBlockBytes);
            blocks_.push_back(std::make_unique_for_overwrite<char[]>(block));
            next_ = blocks_.back().get();
            left_ = block;
        }
        char *out = next_;
        next_ += size;
        left_ -= size;
        return out;
    }

    static constexpr std::size_t kBlockBytes = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char *next_ = nullptr;
    std::size_t left_ = 0;
};

// C's atoi as glibc defines it, without its undefined behaviour on overflow.
int number(const char *text) { return static_cast<int>(std::strtol(text, nullptr, 10)); }

// libhyphen's chomp of a replacement text: a last CR or LF, then a CR before it.
void chomp(char *text)
{
    const std::size_t k = std::strlen(text);
    if (k > 0 && (text[k - 1] == '\r' || text[k - 1] == '\n'))
        text[k - 1] = '\0';
    if (k > 1 && text[k - 2] == '\r')
        text[k - 2] = '\0';
}

// The pieces fgets hands over: a line longer than libhyphen's buffer comes in several, and each
// is read as a line of its own.
class LineReader {
public:
    explicit LineReader(std::string_view bytes) : bytes_(bytes) {}

    // fgets(buffer, size + 1): up to `size` bytes, through the first newline. False at the end.
    bool read(std::size_t size, std::string_view &chunk)
    {
        if (at_ >= bytes_.size())
            return false;
        const std::string_view rest = bytes_.substr(at_, size);
        const std::size_t newline = rest.find('\n');
        chunk = newline == std::string_view::npos ? rest : rest.substr(0, newline + 1);
        at_ += chunk.size();
        return true;
    }

    std::size_t remaining() const { return bytes_.size() - at_; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// The part a C function sees of a chunk that may hold a NUL byte.
std::string_view cString(std::string_view chunk) { return chunk.substr(0, chunk.find('\0')); }

} // namespace

// One level of patterns: the dictionary libhyphen's hyphenation reads, and its storage.
struct PatternLevel {
    HyphenDict dict{};
    std::vector<HyphenState> states;
    std::vector<HyphenTrans> transitions;
    bool safe = true;
    // A replacement with a break in it ("ff=f"), which widens the part it ends.
    bool breakingReplacement = false;
};

struct HyphenPatterns::Levels {
    std::array<PatternLevel, 2> levels;
    HyphenDict *top = nullptr;
    Arena strings;
};

namespace {

// Builds one level as libhyphen's loader does: a state per prefix of a pattern's letters,
// numbered in the order the patterns create them, each with its one transition from its prefix.
class LevelBuilder {
public:
    LevelBuilder(PatternLevel &level, Arena &strings, std::size_t expectedStates) : level_(level), strings_(strings)
    {
        parents_.reserve(expectedStates);
        via_.reserve(expectedStates);
        firstChild_.reserve(expectedStates);
        nextSibling_.reserve(expectedStates);
        level_.states.reserve(expectedStates);
        newState(-1, '\0'); // the empty prefix
    }

    // libhyphen's hnj_hyphen_load_line: an option, or a pattern. `buf` holds at most 99 bytes
    // and a NUL, and is changed.
    void loadLine(char *buf)
    {
        HyphenDict &d = level_.dict;
        if (std::strncmp(buf, "LEFTHYPHENMIN", 13) == 0) {
            d.lhmin = static_cast<char>(number(buf + 13));
            return;
        }
        if (std::strncmp(buf, "RIGHTHYPHENMIN", 14) == 0) {
            d.rhmin = static_cast<char>(number(buf + 14));
            return;
        }
        if (std::strncmp(buf, "COMPOUNDLEFTHYPHENMIN", 21) == 0) {
            d.clhmin = static_cast<char>(number(buf + 21));
            return;
        }
        if (std::strncmp(buf, "COMPOUNDRIGHTHYPHENMIN", 22) == 0) {
            d.crhmin = static_cast<char>(number(buf + 22));
            return;
        }
        if (std::strncmp(buf, "NOHYPHEN", 8) == 0) {
            noHyphen(buf + 8);
            return;
        }
        pattern(buf);
    }

    // Puts in the transitions and the fallback states; the builder is spent.
    void finish()
    {
        std::vector<HyphenState> &states = level_.states;
        // Each state's transitions in the order libhyphen adds them, by the target's number: the
        // reverse of the child lists, which grow at the front.
        level_.transitions.resize(states.size() - 1);
        std::size_t at = 0;
        for (std::size_t s = 0; s < states.size(); ++s) {
            int count = 0;
            for (int c = firstChild_[s]; c >= 0; c = nextSibling_[static_cast<std::size_t>(c)])
                ++count;
            states[s].num_trans = count;
            states[s].trans = count > 0 ? level_.transitions.data() + at : nullptr;
            at += static_cast<std::size_t>(count);
            for (int c = firstChild_[s]; c >= 0; c = nextSibling_[static_cast<std::size_t>(c)])
                states[s].trans[--count] = {via_[static_cast<std::size_t>(c)], c};
        }

        // libhyphen's fallback is the state of the longest proper suffix that is a state. The
        // states are all prefixes of the patterns, so that suffix extends the fallback of the
        // state's prefix (or of that one's fallback, and so on): shorter states first.
        std::vector<int> byLength{0};
        byLength.reserve(states.size());
        for (std::size_t q = 0; q < byLength.size(); ++q) {
            const HyphenState &state = states[static_cast<std::size_t>(byLength[q])];
            for (int k = 0; k < state.num_trans; ++k)
                byLength.push_back(state.trans[k].new_state);
        }
        for (std::size_t q = 1; q < byLength.size(); ++q) {
            const auto s = static_cast<std::size_t>(byLength[q]);
            int fallback = 0;
            for (int r = states[static_cast<std::size_t>(parents_[s])].fallback_state; r >= 0;
                 r = states[static_cast<std::size_t>(r)].fallback_state) {
                if (const int child = childOf(states[static_cast<std::size_t>(r)], via_[s]); child >= 0) {
                    fallback = child;
                    break;
                }
            }
            states[s].fallback_state = fallback;
        }

        level_.dict.num_states = static_cast<int>(states.size());
        level_.dict.states = states.data();
        level_.safe = level_.safe && noHyphenLists_ <= 1;
    }

private:
    static int childOf(const HyphenState &state, char c)
    {
        for (int k = 0; k < state.num_trans; ++k)
            if (state.trans[k].ch == c)
                return state.trans[k].new_state;
        return -1;
    }

    void newState(int parent, char via)
    {
        level_.states.push_back(HyphenState{nullptr, nullptr, 0, 0, -1, 0, nullptr});
        parents_.push_back(parent);
        via_.push_back(via);
        firstChild_.push_back(-1);
        nextSibling_.push_back(-1);
    }

    int child(int state, char via) const
    {
        int c = firstChild_[static_cast<std::size_t>(state)];
        while (c >= 0 && via_[static_cast<std::size_t>(c)] != via)
            c = nextSibling_[static_cast<std::size_t>(c)];
        return c;
    }

    // The state of a pattern's letters. libhyphen makes the states of a new word's letters from the
    // longest down to the longest prefix it had before; they are numbered in that order.
    int stateOfLetters(std::string_view letters)
    {
        int known = 0;
        std::size_t m = 0;
        for (; m < letters.size(); ++m) {
            const int c = child(known, letters[m]);
            if (c < 0)
                break;
            known = c;
        }
        if (m == letters.size())
            return known;
        // The k-th new state holds the letters but its last k; its parent is the next new one.
        const auto first = static_cast<int>(level_.states.size());
        const std::size_t made = letters.size() - m;
        for (std::size_t k = 0; k < made; ++k) {
            const std::size_t length = letters.size() - k;
            newState(length - 1 == m ? known : first + static_cast<int>(k) + 1, letters[length - 1]);
        }
        for (std::size_t k = 0; k < made; ++k) {
            const std::size_t state = static_cast<std::size_t>(first) + k;
            const auto parent = static_cast<std::size_t>(parents_[state]);
            nextSibling_[state] = firstChild_[parent];
            firstChild_[parent] = static_cast<int>(state);
        }
        return first;
    }

    void noHyphen(char *list)
    {
        HyphenDict &d = level_.dict;
        while (*list == ' ' || *list == '\t')
            ++list;
        char *copy = strings_.copy(list);
        const auto size = static_cast<std::ptrdiff_t>(std::strlen(copy));
        // The last byte is taken for the newline; libhyphen writes before the copy when it is empty.
        if (size > 0)
            copy[size - 1] = '\0';
        for (std::ptrdiff_t i = size - 2; i > 0; --i)
            if (copy[i] == ',') {
                ++d.nohyphenl;
                copy[i] = '\0';
            }
        d.nohyphen = copy;
        ++noHyphenLists_;
        // hyphenation searches the word for every entry; an empty one matches before its start.
        const std::string_view entries(copy, static_cast<std::size_t>(std::max<std::ptrdiff_t>(size - 1, 0)));
        if (entries.empty() || entries.back() == '\0' || entries.find(std::string_view("\0\0", 2)) != std::string_view::npos)
            level_.safe = false;
    }

    void pattern(char *buf)
    {
        const bool utf8 = level_.dict.utf8 != 0;
        char *repl = std::strchr(buf, '/');
        signed char replindex = 0;
        signed char replcut = 0;
        if (repl != nullptr) {
            char *index = std::strchr(repl + 1, ',');
            *repl = '\0';
            if (index != nullptr) {
                char *index2 = std::strchr(index + 1, ',');
                *index = '\0';
                if (index2 != nullptr) {
                    *index2 = '\0';
                    replindex = static_cast<signed char>(static_cast<signed char>(number(index + 1)) - 1);
                    replcut = static_cast<signed char>(number(index2 + 1));
                }
            } else {
                chomp(repl + 1);
                replindex = 0;
                replcut = static_cast<signed char>(std::strlen(buf));
            }
            ++repl;
        }

        // Letters and the digits between them; each line is at most 99 bytes.
        char word[MAX_CHARS + 1];
        char digits[MAX_CHARS + 2];
        std::size_t j = 0;
        digits[0] = '0';
        for (std::size_t i = 0; static_cast<unsigned char>(buf[i]) > static_cast<unsigned char>(' '); ++i) {
            if (buf[i] >= '0' && buf[i] <= '9') {
                digits[j] = buf[i];
            } else {
                word[j] = buf[i];
                digits[++j] = '0';
            }
        }
        word[j] = '\0';
        digits[j + 1] = '\0';

        std::size_t start = 0;
        if (repl == nullptr) {
            while (digits[start] == '0') // leading zeros need not be matched
                ++start;
            // A digit before the word's leading dot lands before the start of libhyphen's buffer.
            if (word[0] == '.' && start == 0)
                level_.safe = false;
        } else {
            if (word[0] == '.')
                ++start;
            if (utf8)
                replacementInBytes(word, j, replindex, replcut);
            // libhyphen's hyphenation writes the replacement's place at its start unchecked.
            const int letters = static_cast<int>(j) - (word[0] == '.' ? 1 : 0);
            if (replindex < 0 || replindex >= letters)
                level_.safe = false;
            if (std::strchr(repl, '=') != nullptr)
                level_.breakingReplacement = true;
        }

        HyphenState &s = level_.states[static_cast<std::size_t>(stateOfLetters(std::string_view(word, j)))];
        s.match = strings_.copy(digits + start);
        s.repl = repl != nullptr ? strings_.copy(repl) : nullptr;
        s.replindex = replindex;
        s.replcut = replcut != 0 ? replcut : static_cast<signed char>(j);
    }

    // A replacement's start and length count characters in a UTF-8 file; libhyphen turns them
    // into byte offsets.
    static void replacementInBytes(const char *word, std::size_t size, signed char &replindex, signed char &replcut)
    {
        int pu = -1; // character position
        int ps = -1; // the start in characters, once reached
        for (std::size_t pc = word[0] == '.' ? 1 : 0; pc < size + 1; ++pc) {
            if ((static_cast<unsigned char>(word[pc]) >> 6) != 2)
                ++pu;
            if (ps < 0 && replindex == pu) {
                ps = replindex;
                replindex = static_cast<signed char>(pc);
            }
            if (ps >= 0 && pu - ps == replcut) {
                replcut = static_cast<signed char>(static_cast<int>(pc) - replindex);
                break;
            }
        }
        if (word[0] == '.')
            replindex = static_cast<signed char>(replindex - 1);
    }

    PatternLevel &level_;
    Arena &strings_;
    // The trie of the states while loading: each state's letter, its first child and next sibling.
    std::vector<int> parents_;
    std::vector<char> via_;
    std::vector<int> firstChild_;
    std::vector<int> nextSibling_;
    int noHyphenLists_ = 0;
};

// Hands a line to the builder in a buffer it may change, as libhyphen does.
void loadLine(LevelBuilder &builder, std::string_view line)
{
    std::array<char, MAX_CHARS + 1> buf{};
    const std::size_t size = std::min(line.size(), kLineBytes);
    std::memcpy(buf.data(), line.data(), size);
    buf[size] = '\0';
    builder.loadLine(buf.data());
}

// Reads pattern lines into a level until the end or NEXTLEVEL; true after NEXTLEVEL.
bool readLevel(LineReader &reader, LevelBuilder &builder)
{
    std::string_view chunk;
    while (reader.read(kLineBytes, chunk)) {
        const std::string_view line = cString(chunk);
        if (line.starts_with("NEXTLEVEL"))
            return true;
        if (!line.starts_with('%'))
            loadLine(builder, line);
    }
    return false;
}

} // namespace

HyphenPatterns::HyphenPatterns(std::unique_ptr<Levels> levels) : levels_(std::move(levels)) {}

HyphenPatterns::~HyphenPatterns() = default;

HyphenDict *HyphenPatterns::dictionary() const { return levels_->top; }

bool HyphenPatterns::safeToHyphenate() const
{
    // After NEXTLEVEL the first level splits compounds, and libhyphen hyphenates each part with it
    // again: a breaking replacement there can widen a part back to the whole word, on which it
    // recurses until the stack overflows.
    const PatternLevel &compounds = levels_->levels[0];
    const bool widensParts = levels_->top == &compounds.dict && compounds.breakingReplacement;
    return compounds.safe && levels_->levels[1].safe && !widensParts;
}

std::unique_ptr<HyphenPatterns> HyphenPatterns::parse(std::string_view file)
{
    auto levels = std::make_unique<Levels>();
    PatternLevel &first = levels->levels[0];
    PatternLevel &second = levels->levels[1];
    LineReader reader(file);

    // The first line names the charset.
    std::string_view chunk;
    if (reader.read(kNameBytes, chunk))
        std::memcpy(first.dict.cset, chunk.data(), chunk.size());
    for (char &c : first.dict.cset)
        if (c == '\r' || c == '\n')
            c = '\0';
    first.dict.utf8 = std::strcmp(first.dict.cset, "UTF-8") == 0 ? 1 : 0;
    // libhyphen copies the name up to its NUL (strncpy); the rest stays zero.
    std::memcpy(second.dict.cset, first.dict.cset, std::strlen(first.dict.cset));
    second.dict.utf8 = first.dict.utf8;

    // Each new state takes a letter of the file: room for as many states as bytes costs address
    // space only, and spares the copies and page faults of growing.
    bool nextLevel = false;
    {
        LevelBuilder builder(first, levels->strings, file.size() + 1);
        nextLevel = readLevel(reader, builder);
        builder.finish();
    }
    {
        LevelBuilder builder(second, levels->strings, nextLevel ? reader.remaining() + 1 : 16);
        if (nextLevel) {
            readLevel(reader, builder);
        } else {
            // The level libhyphen puts before a file without NEXTLEVEL: no break at a hyphen or
            // an apostrophe (nor an en dash or a typographic apostrophe in UTF-8): compound parts.
            const bool utf8 = first.dict.utf8 != 0;
            loadLine(builder, utf8 ? "NOHYPHEN ',\xe2\x80\x93,\xe2\x80\x99,-\n" : "NOHYPHEN ',-\n");
            loadLine(builder, "1-1\n");
            loadLine(builder, "1'1\n");
            if (utf8) {
                loadLine(builder, "1\xe2\x80\x93" "1\n");
                loadLine(builder, "1\xe2\x80\x99" "1\n");
            }
        }
        builder.finish();
    }

    if (nextLevel) {
        first.dict.nextlevel = &second.dict;
        levels->top = &first.dict;
    } else {
        HyphenDict &compound = second.dict;
        const HyphenDict &patterns = first.dict;
        compound.nextlevel = &first.dict;
        compound.lhmin = patterns.lhmin;
        compound.rhmin = patterns.rhmin;
        compound.clhmin = patterns.clhmin != 0 ? patterns.clhmin : (patterns.lhmin != 0 ? patterns.lhmin : 3);
        compound.crhmin = patterns.crhmin != 0 ? patterns.crhmin : (patterns.rhmin != 0 ? patterns.rhmin : 3);
        levels->top = &compound;
    }
    return std::unique_ptr<HyphenPatterns>(new HyphenPatterns(std::move(levels)));
}

} // namespace quendal
