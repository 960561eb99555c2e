#pragma once
// Suggesting a translation of one word into the learner's native language. The application's
// devices hand out the system's, which answers from the installed bilingual dictionaries
// (DictionaryTranslator); tests put a fake in its place.
#include <functional>
#include <memory>
#include <optional>

#include <QString>

namespace quendal {

class Translator {
public:
    enum class Availability { installed, supported, unsupported };
    using AvailabilityReply = std::function<void(Availability)>;
    // The translated text, or none when the translation failed.
    using TranslationReply = std::function<void(std::optional<QString>)>;

    virtual ~Translator() = default;

    // Whether text in `from` can be translated into `to` (language codes such as "de", "tr").
    // Each reply comes exactly once on the UI thread, possibly before the call returns.
    virtual void availability(const QString &from, const QString &to, AvailabilityReply reply) = 0;
    virtual void translate(const QString &text, const QString &from, const QString &to, TranslationReply reply) = 0;
};

} // namespace quendal
