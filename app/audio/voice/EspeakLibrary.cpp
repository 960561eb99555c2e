/*
 * Puts a single mutex and a single lazy load in front of the engine. Each public function takes
 * the mutex, then calls loadLocked, and gives up if that fails. During synthesize the engine hands
 * its samples to onSynth, which has no context of its own and so finds the receiver through
 * g_sink. voices joins the offered table with what the engine reports as installed.
 */
#include "app/audio/voice/EspeakLibrary.h"

#include <map>
#include <mutex>
#include <set>
#include <string_view>

#include <QString>

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include "app/audio/voice/OfferedVoices.h"
#include "app/foundation/log/Log.h"

namespace quendal::EspeakLibrary {
namespace {

// Not recursive: a sink or an exclusive job runs with this mutex held, so it must not call back
// into these functions on the same thread.
std::mutex &engineMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The sink of the synthesis under way; only touched with the engine mutex held.
const SampleSink *g_sink = nullptr;

// Returning 0 lets the engine go on and 1 aborts the synthesis. The engine passes a null wav to
// mark the end, which is no run of samples and is not forwarded.
int onSynth(short *wav, int count, espeak_EVENT * /*events*/)
{
    if (wav == nullptr || count <= 0 || g_sink == nullptr)
        return 0;
    return (*g_sink)(std::span<const short>(wav, static_cast<std::size_t>(count))) ? 0 : 1;
}

// Loads the engine once; called with the engine mutex held.
bool loadLocked()
{
    // The static keeps a failure as well as a success, so a failed load is not tried again in this
    // process.
    static const bool loaded = [] {
        espeak_ng_InitializePath(nullptr);
        espeak_ng_ERROR_CONTEXT context = nullptr;
        espeak_ng_STATUS status = espeak_ng_Initialize(&context);
        // Synchronous output makes espeak_Synth return only after its last callback; synthesize
        // relies on this when it points g_sink at a local.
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
        // The first part is the language and stays lower case even with two letters; later parts
        // go by length, so "us" is a region and "latn" a script.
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
    // Skips the priority byte: the bytes 5, 'd', 'e', 0 give "de". A zero first byte means an
    // empty list.
    return voice.languages != nullptr && voice.languages[0] != 0 ? voice.languages + 1 : "";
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
    // The installed variants ("f2", …) and voices ("gmw/de" → its language); each call reuses
    // the engine's list, so each is read before the next.
    std::set<std::string> variants;
    // The language "variant" asks the engine for its variants, which the plain listing with
    // nullptr leaves out.
    espeak_VOICE variantSpec{};
    variantSpec.languages = "variant";
    for (const espeak_VOICE **v = espeak_ListVoices(&variantSpec); v != nullptr && *v != nullptr; ++v) {
        const std::string_view id((*v)->identifier);
        // Keeps what follows the last slash; without a slash, npos + 1 wraps to 0 and the whole
        // identifier stays.
        variants.emplace(id.substr(id.rfind('/') + 1));
    }
    std::map<std::string, QString, std::less<>> languages;
    for (const espeak_VOICE **v = espeak_ListVoices(nullptr); v != nullptr && *v != nullptr; ++v)
        languages.emplace((*v)->identifier, languageTag(firstLanguage(**v)));

    std::vector<SystemVoice> out;
    for (const OfferedVoices::Entry &entry : OfferedVoices::all()) {
        // An entry without a variant needs only its voice; one with a variant needs both
        // installed.
        const auto language = languages.find(OfferedVoices::voiceOf(entry.identifier));
        const std::string_view variant = OfferedVoices::variantOf(entry.identifier);
        if (language == languages.end() || (!variant.empty() && !variants.contains(std::string(variant))))
            continue;
        out.push_back({QString::fromUtf8(entry.identifier.data(), qsizetype(entry.identifier.size())), language->second,
                       QString::fromUtf8(entry.name.data(), qsizetype(entry.name.size())), VoiceQuality::standard});
    }
    return out;
}

Outcome synthesize(const Request &request, const SampleSink &sink)
{
    std::lock_guard lock(engineMutex());
    if (!loadLocked())
        return Outcome::failed;
    // Voice and rate persist in the engine between calls, so each request sets both anew.
    const std::string voice = request.voice.value_or(ESPEAKNG_DEFAULT_VOICE);
    if (espeak_SetVoiceByName(voice.c_str()) != EE_OK && espeak_SetVoiceByName(ESPEAKNG_DEFAULT_VOICE) != EE_OK)
        return Outcome::failed;
    espeak_SetParameter(espeakRATE, request.wordsPerMinute, 0);

    bool stopped = false;
    // Remembers the refusal, so the caller's sink is not called again even if the engine delivers
    // another run.
    const SampleSink guarded = [&](std::span<const short> samples) {
        if (!stopped && !sink(samples))
            stopped = true;
        return !stopped;
    };
    g_sink = &guarded;
    const unsigned flags = espeakCHARS_UTF8 | (request.phonemeInput ? espeakPHONEMES : 0U);
    // The size counts the terminating NUL, so "gut" is passed as 4 bytes.
    const espeak_ERROR result = espeak_Synth(request.input.c_str(), request.input.size() + 1, 0, POS_CHARACTER, 0,
                                             flags, nullptr, nullptr);
    g_sink = nullptr;
    // Tested before the engine's result, so a stop asked for by the sink is not reported as a
    // failure.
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
