/*
 * Looks up the phones of words as people write them, whatever their case, punctuation or Unicode
 * form. A file is read whole, decoded strictly into File, and its two maps have their keys
 * composed by the constructor. A lookup reduces the word to a key and tries the spellings, which
 * keep inner apostrophes and dots, before the plain words. Loaded keys are composed but not
 * lowered or stripped, so an entry is found only if it is already written the way key() or
 * spellingKey() would give it.
 */
#include "core/lexicon/Lexicon.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "core/text/UnicodeText.h"

namespace quendal {
namespace {

// Text made of characters below U+0300 (UTF-8 lead bytes below 0xCC) is always composed.
bool mayNeedComposing(std::string_view s)
{
    // Continuation bytes are below 0xC0, so only lead bytes can pass this test.
    for (char ch : s)
        if (static_cast<unsigned char>(ch) >= 0xCC)
            return true;
    return false;
}

// The canonically composed form (NFC), so equivalent spellings give the same key.
std::string composed(std::string s)
{
    if (!mayNeedComposing(s))
        return s;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfc = icu::Normalizer2::getNFCInstance(status);
    // If ICU fails, the text is used as it came, so a lookup still works for spellings that are
    // already composed.
    if (U_FAILURE(status))
        return s;
    const icu::StringPiece piece(s.data(), static_cast<int32_t>(s.size()));
    if (nfc->isNormalizedUTF8(piece, status) || U_FAILURE(status))
        return s;
    std::string out;
    icu::StringByteSink<std::string> sink(&out);
    status = U_ZERO_ERROR;
    nfc->normalizeUTF8(0, piece, sink, nullptr, status);
    return U_SUCCESS(status) ? out : s;
}

// True for characters that belong to the one before them, such as combining accents; key() keeps
// or drops them together with their letter.
bool extendsCluster(UChar32 c)
{
    switch (u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK)) {
    case U_GCB_EXTEND:
    case U_GCB_SPACING_MARK:
    case U_GCB_ZWJ:
        return true;
    default:
        return false;
    }
}

// True for characters that no mark can attach to, so a mark after one stands alone.
bool endsCluster(UChar32 c)
{
    switch (u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK)) {
    case U_GCB_CONTROL:
    case U_GCB_CR:
    case U_GCB_LF:
        return true;
    default:
        return false;
    }
}

bool isNumeric(UChar32 c)
{
    if (c < 0x80)
        return c >= '0' && c <= '9';
    // Wider than decimal digits: characters such as ½ and ² count too.
    return u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isWhiteSpace(UChar32 c)
{
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed.
    if (c < 0x80)
        return c == ' ' || (c >= '\t' && c <= '\r');
    return u_isUWhiteSpace(c);
}

void appendUtf8(std::string &out, UChar32 c)
{
    char buf[4];
    int32_t len = 0;
    UBool error = false;
    // A code point that UTF-8 cannot encode sets the error flag, and nothing is appended.
    U8_APPEND(buf, len, 4, c, error);
    if (!error)
        out.append(buf, static_cast<std::size_t>(len));
}

std::string readFile(const std::filesystem::path &file)
{
    errno = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!f)
        throw Lexicon::ReadError(file.string() + ": cannot open: " + std::strerror(errno));
    std::string text;
    char buf[1 << 16];
    for (;;) {
        const std::size_t n = std::fread(buf, 1, sizeof buf, f.get());
        text.append(buf, n);
        // A short count means the end or an error, which ferror tells apart below. A file of
        // exactly 65536 bytes takes a second read that returns 0.
        if (n < sizeof buf)
            break;
    }
    if (std::ferror(f.get()))
        throw Lexicon::ReadError(file.string() + ": cannot read: " + std::strerror(errno));
    return text;
}

// Gives the keys the same form that key() returns. The keys to change are collected first, because
// extracting and inserting during the walk would disturb the iteration.
std::unordered_map<std::string, Lexicon::Phones> composedKeys(std::unordered_map<std::string, Lexicon::Phones> words)
{
    std::vector<std::string> uncomposed;
    for (const auto &[k, v] : words)
        if (mayNeedComposing(k) && composed(k) != k)
            uncomposed.push_back(k);
    std::sort(uncomposed.begin(), uncomposed.end()); // the same survivor on every run
    for (const auto &k : uncomposed) {
        // Taking the node out changes its key without copying the phones. If the composed key is
        // already present, insert leaves that entry alone and the node is dropped.
        auto node = words.extract(k);
        node.key() = composed(std::move(node.key()));
        words.insert(std::move(node)); // of two equivalent spellings the composed one stays
    }
    return words;
}

} // namespace

Lexicon::File Lexicon::File::decode(const json::Node &n)
{
    File f;
    f.source = n.optional<std::string>("source");
    const json::Node words = n.at("words");
    f.words.reserve(words.value().size());
    // The strict decoders build a key path per value; with tens of thousands of words only
    // a failing value needs one.
    if (!words.isObject())
        words.fail(std::string("expected an object, found ") + words.value().type_name());
    for (const auto &[key, value] : words.value().items()) {
        if (!value.is_array() || !std::all_of(value.begin(), value.end(), [](const json::Json &p) { return p.is_string(); })) {
            words.at(key).as<Phones>(); // throws, naming the bad element
            continue;
        }
        Phones phones;
        phones.reserve(value.size());
        for (const auto &p : value)
            phones.push_back(p.get_ref<const std::string &>());
        f.words.emplace(key, std::move(phones));
    }
    // The spellings go through the ordinary decoders; when they are absent or null the map stays
    // empty.
    if (const auto spellings = n.optional<std::map<std::string, Phones>>("spellings"))
        f.spellings.insert(spellings->begin(), spellings->end());
    return f;
}

Lexicon::Lexicon(std::unordered_map<std::string, Phones> w, std::string s, std::unordered_map<std::string, Phones> sp)
    : words(composedKeys(std::move(w)))
    , source(std::move(s))
    , spellings(composedKeys(std::move(sp)))
{
}

// Read errors carry the full path, decoding errors just the file's own name.
Lexicon::Lexicon(const std::filesystem::path &file)
    : Lexicon(decode(readFile(file), file.filename().string()))
{
}

Lexicon Lexicon::decode(std::string_view text, std::string_view fileName)
{
    File f = json::decodeDocument<File>(text, fileName);
    return Lexicon(std::move(f.words), f.source.value_or(std::string()), std::move(f.spellings));
}

// Keeps letters with their marks, lowered, and drops the rest: "Don't" gives "dont" and "42" gives
// an empty key. Words that differ only in such characters therefore share a key.
std::string Lexicon::key(std::string_view word)
{
    // Σ lowers by its context (final ς at a word's end), which a per-character mapping
    // cannot see: lower the whole word first.
    std::string lowered;
    if (word.find("\u03A3") != std::string_view::npos) {
        lowered = text::toLower(word);
        word = lowered;
    }
    std::string out;
    out.reserve(word.size());
    const auto *p = reinterpret_cast<const uint8_t *>(word.data());
    const auto n = static_cast<int32_t>(word.size());
    int32_t i = 0;
    // Whether the current character (a letter and its marks) is kept; a mark at the very
    // start or after a control character begins a character of its own.
    bool keep = false;
    bool clusterOpen = false;
    while (i < n) {
        UChar32 c;
        U8_NEXT(p, i, n, c);
        if (c < 0x80) {
            keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            // A digit or punctuation mark opens a character that is not kept, so an accent
            // following it is dropped with it; a control character opens none.
            clusterOpen = !(c < 0x20 || c == 0x7F);
            if (keep)
                out.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c));
            continue;
        }
        if (c < 0)
            c = 0xFFFD;
        // Full lower-case mapping: only İ maps to more than one character.
        UChar32 lower[2] = {u_tolower(c), -1};
        // The i is kept as a letter, and the dot above then joins it as its mark in the loop
        // below.
        if (c == 0x130) {
            lower[0] = 'i';
            lower[1] = 0x307;
        }
        for (UChar32 l : lower) {
            if (l < 0)
                break;
            // A mark shares the fate of its base and leaves keep unchanged for further marks.
            if (clusterOpen && extendsCluster(l)) {
                if (keep)
                    appendUtf8(out, l);
                continue;
            }
            keep = u_isalpha(l);
            clusterOpen = !endsCluster(l);
            if (keep)
                appendUtf8(out, l);
        }
    }
    // Letters and marks were appended one by one, so e followed by U+0301 becomes é only here.
    return composed(std::move(out));
}

// Like key(), but keeps apostrophes and dots inside the word: "Ph.D." gives "ph.d", and "'tis"
// gives "tis".
std::string Lexicon::spellingKey(std::string_view word)
{
    // The pieces between the marks, each by the key's rule; a mark stays only between two
    // pieces with letters.
    std::string out;
    char pendingMark = 0;
    std::size_t start = 0;
    // Closes the piece that ends before a mark. The mark is held back until a later piece has
    // letters, which is why a trailing one never reaches the result.
    auto piece = [&](std::size_t end, char mark) {
        const std::string k = key(word.substr(start, end - start));
        if (!k.empty()) {
            if (pendingMark != 0 && !out.empty())
                out.push_back(pendingMark);
            out += k;
            pendingMark = 0;
        }
        // In a run of marks the last one wins: "a.'b" gives "a'b". Before the first letters no
        // mark is held.
        if (mark != 0 && !out.empty())
            pendingMark = mark;
    };
    constexpr std::string_view rightQuote = "\u2019";
    for (std::size_t i = 0; i < word.size();) {
        if (word[i] == '\'' || word[i] == '.') {
            piece(i, word[i]);
            start = ++i;
        } else if (word.substr(i).starts_with(rightQuote)) {
            // The typographic apostrophe becomes the ASCII one, so both ways of typing a word give
            // the same key.
            piece(i, '\'');
            start = i += rightQuote.size();
        } else {
            ++i;
        }
    }
    piece(word.size(), 0);
    return out;
}

std::optional<Lexicon::Phones> Lexicon::phones(std::string_view word) const
{
    // Spellings come first because key() cannot tell "we're" from "were". Without any spellings
    // the second key is not worth building.
    if (!spellings.empty())
        if (const auto it = spellings.find(spellingKey(word)); it != spellings.end())
            return it->second;
    const std::string k = key(word);
    if (k.empty())
        return std::nullopt;
    auto it = words.find(k);
    if (it == words.end())
        return std::nullopt;
    return it->second;
}

// Splits at white space and returns the tokens in order, as written with their punctuation,
// including those without phones. In "Go, 3rd" the first token is looked up as "go", and the
// second gets no phones because it holds a digit.
std::vector<Lexicon::SentenceEntry> Lexicon::phonesInSentence(std::string_view text) const
{
    std::vector<SentenceEntry> out;
    int32_t tokenStart = -1;
    bool numeric = false;
    auto finish = [&](int32_t end) {
        SentenceEntry entry{std::string(text.substr(static_cast<std::size_t>(tokenStart), static_cast<std::size_t>(end - tokenStart))), std::nullopt};
        // Without this test "B2" would lose its digit in key() and get the phones of "b".
        if (!numeric)
            entry.phones = phones(entry.token);
        out.push_back(std::move(entry));
        tokenStart = -1;
    };
    const auto *p = reinterpret_cast<const uint8_t *>(text.data());
    const auto n = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < n) {
        // U8_NEXT moves i past the character, so its start is kept to end a token before the white
        // space.
        const int32_t at = i;
        UChar32 c;
        U8_NEXT(p, i, n, c);
        if (isWhiteSpace(c)) {
            if (tokenStart >= 0)
                finish(at);
            continue;
        }
        if (tokenStart < 0) {
            tokenStart = at;
            numeric = false;
        }
        numeric = numeric || isNumeric(c);
    }
    // Text that does not end in white space still has its last token open.
    if (tokenStart >= 0)
        finish(n);
    return out;
}

} // namespace quendal
