#pragma once
// libhyphen's own loader of pattern files, kept to compare ours with (the application never loads
// with it), and the first difference between two loaded pattern structures.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include <hyphen.h>

#if defined(__SANITIZE_ADDRESS__)
#define QUENDAL_HYPHEN_REFERENCE_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUENDAL_HYPHEN_REFERENCE_LSAN 1
#endif
#endif
#ifdef QUENDAL_HYPHEN_REFERENCE_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace quendal::hyphenreference {

// hnj_hyphen_load_file over the bytes, freed by hnj_hyphen_free. The loader leaks the pattern
// string of a letter sequence given twice; the leak checker is told to overlook its allocations.
inline std::shared_ptr<HyphenDict> loadWithLibhyphen(std::string_view bytes)
{
    std::string buffer(bytes);
    FILE *stream = buffer.empty() ? std::fopen("/dev/null", "r") : fmemopen(buffer.data(), buffer.size(), "r");
    if (stream == nullptr)
        return nullptr;
#ifdef QUENDAL_HYPHEN_REFERENCE_LSAN
    const __lsan::ScopedDisabler leaksOverlooked;
#endif
    HyphenDict *dict = hnj_hyphen_load_file(stream);
    std::fclose(stream);
    if (dict == nullptr)
        return nullptr;
    return std::shared_ptr<HyphenDict>(dict, hnj_hyphen_free);
}

// The points of a word, with libhyphen's leaks overlooked: hyphenating a compound word's segments
// with replacement patterns, it overwrites replacement texts a segment passed up without freeing
// them (a few bytes a word, inside its nested calls). Only crafted dictionaries meet that.
template <typename Hyphenator>
auto pointsOverlookingLeaks(const Hyphenator &hyphenator, std::string_view word)
{
#ifdef QUENDAL_HYPHEN_REFERENCE_LSAN
    const __lsan::ScopedDisabler leaksOverlooked;
#endif
    return hyphenator.points(word);
}

namespace detail {

inline std::string text(const char *s) { return s == nullptr ? "(null)" : '"' + std::string(s) + '"'; }

inline bool sameText(const char *a, const char *b)
{
    return (a == nullptr) == (b == nullptr) && (a == nullptr || std::strcmp(a, b) == 0);
}

} // namespace detail

// Empty when both levels (and the levels after them) hold the same options, states, matches,
// replacements, fallbacks and transitions in the same order; otherwise what differs first.
// Every entry of a NOHYPHEN list is compared only with `allNoHyphenEntries`: libhyphen's count
// overstates the list after a second NOHYPHEN line, so only the first is safe to read then.
inline std::string firstDifference(const HyphenDict &a, const HyphenDict &b, bool allNoHyphenEntries = true,
                                   const std::string &where = "top level")
{
    using detail::text;
    const auto differs = [&](const std::string &what, const std::string &x, const std::string &y) {
        return where + ": " + what + " " + x + " against " + y;
    };
    if (std::memcmp(a.cset, b.cset, sizeof a.cset) != 0)
        return differs("charset", text(a.cset), text(b.cset));
    if (a.utf8 != b.utf8)
        return differs("utf8", std::to_string(a.utf8), std::to_string(b.utf8));
    if (a.lhmin != b.lhmin || a.rhmin != b.rhmin || a.clhmin != b.clhmin || a.crhmin != b.crhmin)
        return differs("hyphen minimums", std::to_string(a.lhmin) + "/" + std::to_string(a.rhmin) + "/" + std::to_string(a.clhmin) + "/"
                                              + std::to_string(a.crhmin),
                       std::to_string(b.lhmin) + "/" + std::to_string(b.rhmin) + "/" + std::to_string(b.clhmin) + "/"
                           + std::to_string(b.crhmin));
    if (a.nohyphenl != b.nohyphenl)
        return differs("NOHYPHEN count", std::to_string(a.nohyphenl), std::to_string(b.nohyphenl));
    if ((a.nohyphen == nullptr) != (b.nohyphen == nullptr))
        return differs("NOHYPHEN", text(a.nohyphen), text(b.nohyphen));
    if (a.nohyphen != nullptr) {
        const char *x = a.nohyphen;
        const char *y = b.nohyphen;
        const int entries = allNoHyphenEntries ? a.nohyphenl + 1 : 1;
        for (int i = 0; i < entries; ++i) {
            if (std::strcmp(x, y) != 0)
                return differs("NOHYPHEN entry " + std::to_string(i), text(x), text(y));
            x += std::strlen(x) + 1;
            y += std::strlen(y) + 1;
        }
    }
    if (a.num_states != b.num_states)
        return differs("state count", std::to_string(a.num_states), std::to_string(b.num_states));
    for (int i = 0; i < a.num_states; ++i) {
        const HyphenState &s = a.states[i];
        const HyphenState &t = b.states[i];
        const std::string state = "state " + std::to_string(i);
        if (!detail::sameText(s.match, t.match))
            return differs(state + " match", text(s.match), text(t.match));
        if (!detail::sameText(s.repl, t.repl))
            return differs(state + " replacement", text(s.repl), text(t.repl));
        // libhyphen leaves these unset on states no pattern names.
        if (s.match != nullptr && (s.replindex != t.replindex || s.replcut != t.replcut))
            return differs(state + " replacement index/cut", std::to_string(s.replindex) + "/" + std::to_string(s.replcut),
                           std::to_string(t.replindex) + "/" + std::to_string(t.replcut));
        if (s.fallback_state != t.fallback_state)
            return differs(state + " fallback", std::to_string(s.fallback_state), std::to_string(t.fallback_state));
        if (s.num_trans != t.num_trans)
            return differs(state + " transition count", std::to_string(s.num_trans), std::to_string(t.num_trans));
        for (int k = 0; k < s.num_trans; ++k)
            if (s.trans[k].ch != t.trans[k].ch || s.trans[k].new_state != t.trans[k].new_state)
                return differs(state + " transition " + std::to_string(k),
                               std::to_string(int(s.trans[k].ch)) + "->" + std::to_string(s.trans[k].new_state),
                               std::to_string(int(t.trans[k].ch)) + "->" + std::to_string(t.trans[k].new_state));
    }
    if ((a.nextlevel == nullptr) != (b.nextlevel == nullptr))
        return where + ": a next level on one side only";
    if (a.nextlevel != nullptr)
        return firstDifference(*a.nextlevel, *b.nextlevel, allNoHyphenEntries, "next level");
    return {};
}

} // namespace quendal::hyphenreference
