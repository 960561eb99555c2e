#include "core/scoring/ClassMap.h"

#include <algorithm>
#include <set>

#include "core/scoring/PhoneClasses.h"
#include "core/text/UnicodeText.h"

namespace quendal::PhonemeScoring {
namespace {

bool usableId(long long id) { return id >= 0 && id < ClassMap::kMaxTokenId; }

} // namespace

ClassMap::ClassMap(const Vocabulary &vocabulary, std::string_view language) : language(language)
{
    // What each column stands for: a class name, or "" for a special token. A column
    // claimed by two different things cannot be attributed and is left out.
    std::map<long long, std::set<std::string>> claims;
    long long largest = -1;
    for (const auto &[token, id] : vocabulary) {
        if (!usableId(id))
            continue;
        largest = std::max(largest, id);
        if (isSpecialToken(token)) {
            claims[id].insert(std::string());
            continue;
        }
        std::string cls = phoneClass(token, language);
        if (!cls.empty())
            claims[id].insert(std::move(cls));
    }

    std::set<std::string> distinct;
    for (const auto &[id, what] : claims)
        if (what.size() == 1 && !what.begin()->empty())
            distinct.insert(*what.begin());
    // NFC text in UTF-8: byte order is code point order.
    names.assign(distinct.begin(), distinct.end());
    for (std::size_t i = 0; i < names.size(); ++i)
        index.emplace(names[i], static_cast<int>(i));

    memberClass.assign(static_cast<std::size_t>(largest + 1), std::nullopt);
    for (const auto &[id, what] : claims)
        if (what.size() == 1 && !what.begin()->empty())
            memberClass[static_cast<std::size_t>(id)] = index.at(*what.begin());

    auto pad = vocabulary.find("<pad>");
    if (pad != vocabulary.end() && usableId(pad->second))
        blank = static_cast<int>(pad->second);
}

std::optional<int> ClassMap::classIndex(std::string_view phoneClass) const
{
    auto it = index.find(std::string(phoneClass));
    if (it == index.end())
        it = index.find(text::nfc(phoneClass));
    if (it == index.end())
        return std::nullopt;
    return it->second;
}

} // namespace quendal::PhonemeScoring
