#include "EspeakSpeech.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <espeak-ng/speak_lib.h>

#include "tools/lexicon/EspeakTokens.h"

namespace quendal::tools {
namespace {

// A phoneme event at a sample; an empty name marks a pause or the end of the speech.
struct PhoneEvent {
    std::string ipa;
    int sample = 0;
};

struct Collected {
    std::vector<short> samples;
    std::vector<PhoneEvent> events;
};

Collected *collecting = nullptr;

int onSynth(short *wave, int count, espeak_EVENT *events)
{
    if (collecting == nullptr)
        return 1;
    if (wave != nullptr && count > 0)
        collecting->samples.insert(collecting->samples.end(), wave, wave + count);
    for (espeak_EVENT *e = events; e != nullptr && e->type != espeakEVENT_LIST_TERMINATED; ++e)
        if (e->type == espeakEVENT_PHONEME)
            collecting->events.push_back({std::string(e->id.string, strnlen(e->id.string, sizeof e->id.string)), e->sample});
    return 0;
}

} // namespace

EspeakSpeech::EspeakSpeech()
{
    m_sampleRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr,
                                     espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_PHONEME_IPA
                                         | espeakINITIALIZE_DONT_EXIT);
    if (m_sampleRate <= 0)
        throw std::runtime_error("espeak-ng could not be initialised");
    espeak_SetSynthCallback(onSynth);
}

Speech EspeakSpeech::speak(const std::string &text, const std::string &voice, bool withPhones, const std::string &language)
{
    if (voice != m_voice) {
        if (espeak_SetVoiceByName(voice.c_str()) != EE_OK)
            throw std::runtime_error("espeak-ng has no voice \"" + voice + "\"");
        m_voice = voice;
    }
    Collected collected;
    collecting = &collected;
    const espeak_ERROR result = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8 | espeakPHONEMES,
                                             nullptr, nullptr);
    espeak_Synchronize();
    collecting = nullptr;
    if (result != EE_OK || collected.samples.empty())
        throw std::runtime_error("espeak-ng said nothing for \"" + text + "\"");

    Speech speech;
    speech.sampleRate = m_sampleRate;
    speech.samples.reserve(collected.samples.size());
    for (short v : collected.samples)
        speech.samples.push_back(static_cast<float>(v) / 32768.0f);
    if (!withPhones)
        return speech;
    // A phoneme lasts until the next event (the next phoneme, a pause or the end). Language
    // switches are no sounds and no boundaries.
    std::erase_if(collected.events, [](const PhoneEvent &e) { return EspeakTokens::isLanguageSwitch(e.ipa); });
    const double total = speech.duration();
    std::vector<std::string> names;
    for (std::size_t i = 0, index = 0; i < collected.events.size(); ++i) {
        const PhoneEvent &event = collected.events[i];
        if (event.ipa.empty())
            continue;
        const double start = std::min(total, double(event.sample) / m_sampleRate);
        const double end = i + 1 < collected.events.size()
                               ? std::min(total, double(collected.events[i + 1].sample) / m_sampleRate)
                               : total;
        const std::size_t at = index++;
        double from = start;
        double to = end;
        if (to <= from) {
            // A phoneme the voice merges into the one before (English l after a vowel, "call")
            // gets no time of its own; it is still said, so it takes the second half of that one.
            if (speech.phones.empty() || speech.phones.back().end < start)
                continue;
            SpokenPhone &before = speech.phones.back();
            to = before.end;
            from = (before.start + before.end) / 2;
            before.end = from;
        }
        // A phoneme without IPA is spelled from its espeak name; one that becomes several tokens
        // shares its time evenly among them.
        const auto tokens = event.ipa.find("??") == std::string::npos ? EspeakTokens::nearestForms(event.ipa, language)
                                                                      : EspeakTokens::unspelledTokens(text, at, names);
        const double step = (to - from) / double(tokens.size());
        for (std::size_t k = 0; k < tokens.size(); ++k)
            speech.phones.push_back({tokens[k], from + step * double(k), k + 1 == tokens.size() ? to : from + step * double(k + 1)});
    }
    return speech;
}

std::string EspeakSpeech::version() const { return EspeakTokens::engineVersion(); }

} // namespace quendal::tools
