#include "EspeakPhonemizer.h"

#include <utility>

#include <espeak-ng/speak_lib.h>

#include "EspeakTokens.h"

namespace quendal::tools {

EspeakPhonemizer::EspeakPhonemizer(const std::string &voice, std::string language)
    : m_language(std::move(language))
{
    if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT) < 0)
        throw std::runtime_error("espeak-ng could not be initialised");
    if (espeak_SetVoiceByName(voice.c_str()) != EE_OK)
        throw std::runtime_error("espeak-ng has no voice \"" + voice + "\"");
}

std::vector<std::string> EspeakPhonemizer::tokens(const std::string &text) const
{
    const auto ipa = EspeakTokens::phonemes(text, espeakPHONEMES_IPA);
    std::vector<std::string> out;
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
