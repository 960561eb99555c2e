#include "core/visuals/LibhyphenHyphenator.h"

#include <cstdlib>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>

#include <hyphen.h>
#include <unicode/ucnv.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "core/visuals/HyphenPatternLoader.h"

namespace quendal {

struct LibhyphenHyphenator::Dictionary {
    std::shared_ptr<HyphenDict> dict;
    // For a single-byte charset: code point → its byte. Empty for UTF-8 dictionaries.
    std::unordered_map<UChar32, char> bytes;
};

namespace {

// The code points of a single-byte charset, read from ICU's converter once per dictionary so
// that encoding a word needs no converter (which may not be shared between threads).
bool loadCharset(const char *name, std::unordered_map<UChar32, char> &bytes)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter *converter = ucnv_open(name, &status);
    if (U_FAILURE(status) || converter == nullptr)
        return false;
    const bool singleByte = ucnv_getMaxCharSize(converter) == 1;
    if (singleByte) {
        ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        for (int b = 1; b < 256 && U_SUCCESS(status); ++b) {
            const char in = static_cast<char>(b);
            UChar out[4];
            UErrorCode charStatus = U_ZERO_ERROR;
            const int32_t n = ucnv_toUChars(converter, out, 4, &in, 1, &charStatus);
            UChar32 c = 0;
            int32_t i = 0;
            if (U_SUCCESS(charStatus) && n > 0) {
                U16_NEXT(out, i, n, c);
                if (i == n)
                    bytes.emplace(c, in);
            }
            ucnv_reset(converter);
        }
    }
    ucnv_close(converter);
    return singleByte && U_SUCCESS(status);
}

// The replacement arrays libhyphen allocates for a word: one slot per byte of the word given
// (`size`), which its UTF-8 step only moves towards the front. Every slot is freed.
struct Replacements {
    char **rep = nullptr;
    int *pos = nullptr;
    int *cut = nullptr;
    int size = 0;

    ~Replacements()
    {
        if (rep != nullptr)
            for (int i = 0; i < size; ++i)
                std::free(rep[i]);
        std::free(rep);
        std::free(pos);
        std::free(cut);
    }
};

} // namespace

LibhyphenHyphenator::LibhyphenHyphenator(std::unique_ptr<Dictionary> dictionary) : dictionary_(std::move(dictionary)) {}

LibhyphenHyphenator::~LibhyphenHyphenator() = default;

std::unique_ptr<LibhyphenHyphenator> LibhyphenHyphenator::fromDictionary(std::string_view dictionary)
{
    if (dictionary.empty())
        return nullptr;
    std::shared_ptr<HyphenPatterns> patterns = HyphenPatterns::parse(dictionary);
    if (!patterns->safeToHyphenate())
        return nullptr;
    HyphenDict *top = patterns->dictionary();
    return fromLoadedDictionary(std::shared_ptr<HyphenDict>(std::move(patterns), top));
}

std::unique_ptr<LibhyphenHyphenator> LibhyphenHyphenator::fromLoadedDictionary(std::shared_ptr<HyphenDict> dictionary)
{
    if (dictionary == nullptr || dictionary->cset[0] == '\0')
        return nullptr;
    auto loaded = std::make_unique<Dictionary>();
    loaded->dict = std::move(dictionary);
    if (loaded->dict->utf8 == 0 && !loadCharset(loaded->dict->cset, loaded->bytes))
        return nullptr;
    return std::unique_ptr<LibhyphenHyphenator>(new LibhyphenHyphenator(std::move(loaded)));
}

std::vector<std::size_t> LibhyphenHyphenator::points(std::string_view word) const
{
    if (word.empty() || word.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 4))
        return {};
    const bool utf8 = dictionary_->dict->utf8 != 0;

    // The patterns are lower case. Simple case mapping keeps one code point per code point,
    // so libhyphen's positions (code points in UTF-8 and single-byte mode alike) still index
    // the word as given.
    std::string encoded;
    std::vector<std::size_t> utf16End; // UTF-16 offset after each code point
    std::size_t units = 0;
    const auto *p = reinterpret_cast<const uint8_t *>(word.data());
    const auto n = static_cast<int32_t>(word.size());
    for (int32_t i = 0; i < n;) {
        UChar32 c = 0;
        U8_NEXT(p, i, n, c);
        if (c <= 0) // ill-formed, or a NUL that libhyphen would take for the end
            return {};
        units += U16_LENGTH(c);
        utf16End.push_back(units);
        const UChar32 lower = u_tolower(c);
        if (utf8) {
            char bytes[U8_MAX_LENGTH];
            int32_t k = 0;
            U8_APPEND_UNSAFE(bytes, k, lower);
            encoded.append(bytes, static_cast<std::size_t>(k));
        } else {
            const auto it = dictionary_->bytes.find(lower);
            if (it == dictionary_->bytes.end())
                return {};
            encoded.push_back(it->second);
        }
    }

    const int size = static_cast<int>(encoded.size());
    std::string hyphens(encoded.size() + 5, '0');
    Replacements replacements;
    replacements.size = size;
    if (hnj_hyphen_hyphenate2(dictionary_->dict.get(), encoded.c_str(), size, hyphens.data(), nullptr, &replacements.rep,
                              &replacements.pos, &replacements.cut) != 0)
        return {};

    // An odd digit after character k allows a break after it; none after the last character.
    std::vector<std::size_t> out;
    for (std::size_t k = 0; k + 1 < utf16End.size(); ++k)
        if ((hyphens[k] - '0') % 2 == 1)
            out.push_back(utf16End[k]);
    return out;
}

std::optional<std::size_t> LibhyphenHyphenator::locationBefore(std::string_view word, std::size_t before) const
{
    std::optional<std::size_t> last;
    for (std::size_t point : points(word)) {
        if (point >= before)
            break;
        last = point;
    }
    return last;
}

} // namespace quendal
