#include "app/audio/voice/EspeakLibrary.h"

#include <mutex>

#include <QString>

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include "app/foundation/log/Log.h"

namespace quendal::EspeakLibrary {
namespace {

std::mutex &engineMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The sink of the synthesis under way; only touched with the engine mutex held.
const SampleSink *g_sink = nullptr;

int onSynth(short *wav, int count, espeak_EVENT * /*events*/)
{
    if (wav == nullptr || count <= 0 || g_sink == nullptr)
        return 0;
    return (*g_sink)(std::span<const short>(wav, static_cast<std::size_t>(count))) ? 0 : 1;
}

// Loads the engine once; called with the engine mutex held.
bool loadLocked()
{
    static const bool loaded = [] {
        espeak_ng_InitializePath(nullptr);
        espeak_ng_ERROR_CONTEXT context = nullptr;
        espeak_ng_STATUS status = espeak_ng_Initialize(&context);
        if (status == ENS_OK)
            status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
        if (status != ENS_OK) {
            char message[512] = {};
            espeak_ng_GetStatusCodeMessage(status, message, sizeof message);
            espeak_ng_ClearErrorContext(&context);
            Log::error(Log::Area::voice, QStringLiteral("espeak-ng not loaded: ") + QString::fromLocal8Bit(message));
            return false;
        }
        espeak_SetSynthCallback(onSynth);
        return true;
    }();
    return loaded;
}

// "en-us" → "en-US", "fa-latn" → "fa-Latn", "en-gb-scotland" → "en-GB-scotland".
QString languageTag(const char *espeakLanguage)
{
    const QStringList parts = QString::fromUtf8(espeakLanguage).split(QLatin1Char('-'));
    QStringList out;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        if (i > 0 && part.size() == 2)
            out.append(part.toUpper());
        else if (i > 0 && part.size() == 4)
            out.append(part.left(1).toUpper() + part.mid(1).toLower());
        else
            out.append(part.toLower());
    }
    return out.join(QLatin1Char('-'));
}

// A voice's languages are (priority byte, name, NUL) records; the first is its own.
const char *firstLanguage(const espeak_VOICE &voice)
{
    return voice.languages != nullptr && voice.languages[0] != 0 ? voice.languages + 1 : "";
}

QString readableName(const char *name)
{
    return QString::fromUtf8(name).replace(QLatin1Char('_'), QLatin1Char(' '));
}

} // namespace

bool isAvailable()
{
    std::lock_guard lock(engineMutex());
    return loadLocked();
}

std::vector<SystemVoice> voices()
{
    std::lock_guard lock(engineMutex());
    if (!loadLocked())
        return {};
    // Variants change the sound of any voice; list them once, before the voices (each call
    // reuses the engine's list).
    struct Variant {
        QString identifier;
        QString name;
    };
    std::vector<Variant> variants;
    espeak_VOICE variantSpec{};
    variantSpec.languages = "variant";
    for (const espeak_VOICE **v = espeak_ListVoices(&variantSpec); v != nullptr && *v != nullptr; ++v) {
        QString id = QString::fromUtf8((*v)->identifier);
        id = id.mid(id.lastIndexOf(QLatin1Char('/')) + 1);
        variants.push_back({id, readableName((*v)->name)});
    }

    std::vector<SystemVoice> out;
    for (const espeak_VOICE **v = espeak_ListVoices(nullptr); v != nullptr && *v != nullptr; ++v) {
        const QString identifier = QString::fromUtf8((*v)->identifier);
        if (identifier.startsWith(QLatin1String("mb/")))
            continue;
        const SystemVoice voice{identifier, languageTag(firstLanguage(**v)), readableName((*v)->name),
                                VoiceQuality::standard};
        out.push_back(voice);
        for (const Variant &variant : variants)
            out.push_back({voice.identifier + QLatin1Char('+') + variant.identifier, voice.language,
                           voice.name + QLatin1String(" (") + variant.name + QLatin1Char(')'), VoiceQuality::standard});
    }
    return out;
}

Outcome synthesize(const Request &request, const SampleSink &sink)
{
    std::lock_guard lock(engineMutex());
    if (!loadLocked())
        return Outcome::failed;
    const std::string voice = request.voice.value_or(ESPEAKNG_DEFAULT_VOICE);
    if (espeak_SetVoiceByName(voice.c_str()) != EE_OK && espeak_SetVoiceByName(ESPEAKNG_DEFAULT_VOICE) != EE_OK)
        return Outcome::failed;
    espeak_SetParameter(espeakRATE, request.wordsPerMinute, 0);

    bool stopped = false;
    const SampleSink guarded = [&](std::span<const short> samples) {
        if (!stopped && !sink(samples))
            stopped = true;
        return !stopped;
    };
    g_sink = &guarded;
    const unsigned flags = espeakCHARS_UTF8 | (request.phonemeInput ? espeakPHONEMES : 0U);
    const espeak_ERROR result = espeak_Synth(request.input.c_str(), request.input.size() + 1, 0, POS_CHARACTER, 0,
                                             flags, nullptr, nullptr);
    g_sink = nullptr;
    if (stopped)
        return Outcome::stopped;
    return result == EE_OK ? Outcome::finished : Outcome::failed;
}

bool exclusive(const std::function<void()> &job)
{
    std::lock_guard lock(engineMutex());
    if (!loadLocked())
        return false;
    job();
    return true;
}

} // namespace quendal::EspeakLibrary
