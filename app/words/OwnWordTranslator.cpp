#include "app/words/OwnWordTranslator.h"

namespace quendal {

std::shared_ptr<Translator> Translator::system()
{
    static const std::shared_ptr<Translator> translator = std::make_shared<UnsupportedTranslator>();
    return translator;
}

void UnsupportedTranslator::availability(const QString &, const QString &, AvailabilityReply reply)
{
    reply(Availability::unsupported);
}

void UnsupportedTranslator::translate(const QString &, const QString &, const QString &, TranslationReply reply)
{
    reply(std::nullopt);
}

} // namespace quendal
