#pragma once
// The languages a learner can read translations in, and the first-use proposal of one.
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/json/RecordFields.h"

namespace quendal {

struct NativeLanguage {
    std::string code;       // lower case, e.g. "tr"
    std::string nativeName; // the language's name in itself
    std::string germanName;

    // As a vocabulary file lists its translation languages.
    static constexpr auto fields()
    {
        return std::tuple{json::field("code", &NativeLanguage::code), json::field("native", &NativeLanguage::nativeName),
                          json::field("de", &NativeLanguage::germanName)};
    }

    // The thirteen built-in languages, in display order.
    static const std::vector<NativeLanguage> &all();
    // The built-in list without the given code (all thirteen for an unknown code).
    static std::vector<NativeLanguage> all(std::string_view except);
    // The built-in language with exactly this code.
    static std::optional<NativeLanguage> language(std::string_view code);
    // True exactly for "ar" and "fa" (case-sensitive).
    static bool isRightToLeft(std::string_view code);
    // The base code of the first preferred language ("tr-TR", "tr_TR" → "tr"), when it is
    // built in and not the excluded (learning) language; later preferences are not consulted.
    static std::optional<std::string> suggestedCode(const std::vector<std::string> &preferred, std::string_view excluding);
};

} // namespace quendal
