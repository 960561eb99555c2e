#pragma once
// Suggesting a translation of one word into the learner's native language. This platform has no
// on-device translation service: the system's translator reports every language pair as
// unsupported, so the own-word sheet never offers a suggestion. Tests put a fake in its place.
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

    // This platform's translator, shared by the whole process.
    static std::shared_ptr<Translator> system();
};

// No translation service: every pair is unsupported and every translation fails.
class UnsupportedTranslator final : public Translator {
public:
    void availability(const QString &from, const QString &to, AvailabilityReply reply) override;
    void translate(const QString &text, const QString &from, const QString &to, TranslationReply reply) override;
};

} // namespace quendal
