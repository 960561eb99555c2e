#pragma once
// Phone classes: the grain at which pronunciation is judged. A recognizer token (fine IPA,
// with stress and length marks) reduces to a short class text that groups the sounds a
// learner need not tell apart ("a" covers a, aː, ɑ and ɑː). Pure functions over constant
// tables; nothing here fails.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace quendal::PhonemeScoring {

// Class name → the token forms that belong to it.
using ClassGroups = std::map<std::string, std::set<std::string>>;

// The phone class of one recognizer token for a learning-language code ("de", "en", "fa";
// any other code is treated like "de"). Stress, length, tone digits, the full stop and the
// dental bridge are ignored; a token the tables do not know is its own class (without
// marks); a token made only of marks stays as it is. The result is NFC text.
std::string phoneClass(std::string_view token, std::string_view language);

// The class groups of a learning language: the shared groups with the language's own
// groups laid over them (only Persian has any).
const ClassGroups &classGroups(std::string_view language);

// The recognizer's blank, sentence markers, unknown token and word separator: never a class.
bool isSpecialToken(std::string_view token);

// Display label of a phone class for a learning-language code. Persian and English have
// their own labels for a few classes; every other class takes the German label, and a
// class without one is shown as itself. The labels are string-catalog keys.
std::string label(std::string_view phoneClass, std::string_view language);
// The label the learning language's own table gives a class, or none (German, and every class
// the English and Persian tables do not list).
std::optional<std::string> ownLabel(std::string_view phoneClass, std::string_view language);
// The German display label.
std::string label(std::string_view phoneClass);

} // namespace quendal::PhonemeScoring
