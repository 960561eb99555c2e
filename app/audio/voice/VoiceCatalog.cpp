/*
 * Keeps one voice list per learning language and answers from it which voice speaks and what it is
 * called. A list enters the map on first demand, read on the calling thread, or through a reload
 * on the thread pool whose result replaces the kept one. The choosing itself is left to
 * VoiceRules; this code supplies the list, the stored setting and the synthesizer's own voice.
 */
#include "app/audio/voice/VoiceCatalog.h"

#include <utility>

#include <QPromise>
#include <QThreadPool>

#include "app/audio/voice/VoiceRules.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/time/FutureReply.h"

namespace quendal {

VoiceCatalog::VoiceCatalog(AppSettings &settings, std::shared_ptr<VoiceBackend> backend, QObject *parent)
    : QObject(parent), m_settings(settings), m_backend(std::move(backend))
{
}

std::vector<SystemVoice> VoiceCatalog::voices()
{
    const LearnLanguage language = m_language;
    auto it = m_voices.find(language);
    // An empty result is kept as well, so a language without voices does not query the backend
    // again until loadVoices() runs.
    if (it == m_voices.end())
        it = m_voices.emplace(language, VoiceRules::voicesOf(language, m_backend->installedVoices())).first;
    return it->second;
}

QFuture<std::vector<SystemVoice>> VoiceCatalog::loadVoices()
{
    struct Loaded {
        LearnLanguage language = LearnLanguage::de;
        std::vector<SystemVoice> voices;
    };
    auto promise = std::make_shared<QPromise<Loaded>>();
    QFuture<Loaded> loaded = promise->future();
    promise->start();
    // The worker captures the backend pointer and the language by value, not the catalog, so it
    // never touches the map. A language switch in the meantime does no harm: the result carries
    // the language it was read for.
    QThreadPool::globalInstance()->start([promise, backend = m_backend, language = m_language] {
        promise->addResult(Loaded{language, VoiceRules::voicesOf(language, backend->installedVoices())});
        promise->finish();
    });
    // The list is kept on this object's thread; if the catalog goes first, the caller's future
    // ends without a result.
    auto reply = std::make_shared<QPromise<std::vector<SystemVoice>>>();
    QFuture<std::vector<SystemVoice>> voices = reply->future();
    reply->start();
    onFutureResult(loaded, this, [this, reply](const Loaded &result) {
        m_voices[result.language] = result.voices;
        reply->addResult(result.voices);
        reply->finish();
    });
    return voices;
}

std::optional<SystemVoice> VoiceCatalog::defaultVoice()
{
    const LearnLanguage language = m_language;
    const std::vector<SystemVoice> list = voices();
    // The synthesizer's own voice is asked for only when the language has none installed.
    const auto platformVoice = list.empty() ? m_backend->voiceForLanguage(VoiceRules::preferredTag(language))
                                            : std::nullopt;
    return VoiceRules::defaultVoice(list, language, platformVoice);
}

std::optional<SystemVoice> VoiceCatalog::selectedVoice()
{
    const QString chosen = m_settings.string(QLatin1String(kVoiceSetting)).value_or(QString());
    return VoiceRules::selectedVoice(voices(), chosen, defaultVoice());
}

QString VoiceCatalog::displayName()
{
    const auto voice = selectedVoice();
    return voice ? VoiceRules::displayName(*voice) : QString();
}

} // namespace quendal
