#include "EspeakPhonemizer.h"

#include <cstring>
#include <utility>

#include <espeak-ng/speak_lib.h>

#include "EspeakTokens.h"

namespace quendal::tools {
namespace {

// espeak-ng turns phoneme input into phonemes only when it speaks: the IPA names of the phoneme
// events of one utterance are gathered here.
std::vector<std::string> *heard = nullptr;

int onSynth(short *, int, espeak_EVENT *events)
{
    for (espeak_EVENT *e = events; heard != nullptr && e != nullptr && e->type != espeakEVENT_LIST_TERMINATED; ++e)
        if (e->type == espeakEVENT_PHONEME)
            heard->emplace_back(e->id.string, strnlen(e->id.string, sizeof e->id.string));
    return 0;
}

bool isPhonemeInput(const std::string &text) { return text.starts_with("[[") && text.ends_with("]]"); }

// The IPA of what espeak says for phoneme input; language switches and the empty names of
// pauses and of the end are left out.
std::vector<std::string> spokenPhonemes(const std::string &input)
{
    std::vector<std::string> events;
    heard = &events;
    espeak_SetSynthCallback(onSynth);
    const espeak_ERROR result = espeak_Synth(input.c_str(), input.size() + 1, 0, POS_CHARACTER, 0,
                                             espeakCHARS_UTF8 | espeakPHONEMES, nullptr, nullptr);
    espeak_Synchronize();
    heard = nullptr;
    if (result != EE_OK)
        throw std::runtime_error("espeak-ng could not say " + input);
    std::erase_if(events, [](const std::string &ipa) { return ipa.empty() || EspeakTokens::isLanguageSwitch(ipa); });
    return events;
}

} // namespace

EspeakPhonemizer::EspeakPhonemizer(const std::string &voice, std::string language)
    : m_language(std::move(language))
{
    // Phoneme events in IPA: the only way to hear what phoneme input says.
    if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr,
                          espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_PHONEME_IPA | espeakINITIALIZE_DONT_EXIT)
        < 0)
        throw std::runtime_error("espeak-ng could not be initialised");
    if (espeak_SetVoiceByName(voice.c_str()) != EE_OK)
        throw std::runtime_error("espeak-ng has no voice \"" + voice + "\"");
}

std::vector<std::string> EspeakPhonemizer::tokens(const std::string &text) const
{
    std::vector<std::string> out;
    if (isPhonemeInput(text)) {
        for (const auto &ipa : spokenPhonemes(text)) {
            if (ipa.find("??") != std::string::npos)
                throw std::runtime_error("espeak-ng has no IPA for a sound of " + text);
            for (std::string &form : EspeakTokens::nearestForms(ipa, m_language))
                out.push_back(std::move(form));
        }
        return out;
    }
    const auto ipa = EspeakTokens::phonemes(text, espeakPHONEMES_IPA);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < ipa.size(); ++i) {
        if (ipa[i].find("??") == std::string::npos) {
            for (std::string &form : EspeakTokens::nearestForms(ipa[i], m_language))
                out.push_back(std::move(form));
            continue;
        }
        const auto spelled = EspeakTokens::unspelledTokens(text, i, names);
        if (names.size() != ipa.size())
            throw std::runtime_error("espeak-ng has no IPA for a sound of \"" + text + "\"");
        out.insert(out.end(), spelled.begin(), spelled.end());
    }
    return out;
}

std::vector<std::string> EspeakPhonemizer::names(const std::string &text) const
{
    auto names = EspeakTokens::phonemes(text, 0);
    if (m_language != "fa")
        return names;
    // The Persian voice's digit after q is no sound and gives no token (EspeakTokens): it stays
    // with the name before it, so names and tokens still pair one to one ("q1").
    std::vector<std::string> joined;
    for (auto &name : names) {
        if (!joined.empty() && !name.empty() && name.find_first_not_of("0123456789") == std::string::npos)
            joined.back() += name;
        else
            joined.push_back(std::move(name));
    }
    return joined;
}

std::string EspeakPhonemizer::version() const { return EspeakTokens::engineVersion(); }

} // namespace quendal::tools
