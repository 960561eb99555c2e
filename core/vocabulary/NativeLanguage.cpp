/*
 * Holds the fixed language table and answers every query on it by a linear scan comparing codes
 * exactly, so callers pass lower-case codes. suggestedCode lower-cases the system's preference
 * itself before looking it up.
 */
#include "core/vocabulary/NativeLanguage.h"
#include "core/text/UnicodeText.h"

#include "core/vocabulary/WordKeys.h"

namespace quendal {

const std::vector<NativeLanguage> &NativeLanguage::all()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // usable.
    static const std::vector<NativeLanguage> list{
        {"de", "Deutsch", "Deutsch"},
        {"en", "English", "Englisch"},
        {"tr", "Türkçe", "Türkisch"},
        {"ar", "العربية", "Arabisch"},
        {"uk", "Українська", "Ukrainisch"},
        {"ru", "Русский", "Russisch"},
        {"pl", "Polski", "Polnisch"},
        {"ro", "Română", "Rumänisch"},
        {"fa", "فارسی", "Persisch"},
        {"ku", "Kurdî (Kurmancî)", "Kurdisch (Kurmandschi)"},
        {"sq", "Shqip", "Albanisch"},
        {"es", "Español", "Spanisch"},
        {"it", "Italiano", "Italienisch"},
    };
    return list;
}

std::vector<NativeLanguage> NativeLanguage::all(std::string_view except)
{
    std::vector<NativeLanguage> out;
    for (const auto &l : all())
        if (l.code != except)
            out.push_back(l);
    return out;
}

std::optional<NativeLanguage> NativeLanguage::language(std::string_view code)
{
    for (const auto &l : all())
        if (l.code == code)
            return l;
    return std::nullopt;
}

bool NativeLanguage::isRightToLeft(std::string_view code) { return code == "ar" || code == "fa"; }

std::optional<std::string> NativeLanguage::suggestedCode(const std::vector<std::string> &preferred, std::string_view excluding)
{
    if (preferred.empty())
        return std::nullopt;
    const std::string_view first = preferred.front();
    // Without a separator, find_first_of gives npos and substr keeps the whole text: "DE" becomes
    // "de", "tr_TR" becomes "tr".
    const std::string base = text::toLower(first.substr(0, first.find_first_of("-_")));
    // The excluded code is compared as given, so it has to be lower case to match. A base outside
    // the table, such as "zh", gives none, and so does an empty first preference.
    if (base == excluding || !language(base))
        return std::nullopt;
    return base;
}

} // namespace quendal
