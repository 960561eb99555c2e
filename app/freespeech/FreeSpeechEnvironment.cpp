/*
 * Holds the services the free speech screens share and fills in a default for an absent recogniser
 * or worker.
 */
#include "app/freespeech/FreeSpeechEnvironment.h"

#include "app/package/model/ModelWorker.h"
#include "app/speech/UnsupportedRecognizer.h"

namespace quendal {

FreeSpeechEnvironment::FreeSpeechEnvironment(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
}

std::shared_ptr<SpeechRecognizer> FreeSpeechEnvironment::makeRecognizer() const
{
    // An unset maker and one that returns null both end in UnsupportedRecognizer, which keeps the
    // result non-null.
    std::shared_ptr<SpeechRecognizer> made = m_services.recognizer ? m_services.recognizer() : nullptr;
    return made ? made : std::make_shared<UnsupportedRecognizer>();
}

SerialQueue &FreeSpeechEnvironment::worker() const
{
    return m_services.worker ? *m_services.worker : ModelWorker::queue();
}

} // namespace quendal
