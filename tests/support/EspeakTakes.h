#pragma once
// Takes for tests that listen with the real model: a learning language's phones spoken by
// espeak-ng, rendered at test time, at the 16 kHz the recorder delivers.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include <gtest/gtest.h>

#include "app/audio/Resampler.h"
#include "app/audio/voice/EspeakLibrary.h"
#include "app/audio/voice/IpaPhonemes.h"

namespace quendal::testing {

// Why espeak-ng cannot render here, or none.
inline std::optional<std::string> espeakMissing()
{
    if (EspeakLibrary::isAvailable())
        return std::nullopt;
    return "libespeak-ng or its data is not installed";
}

// The first voice of espeak-ng whose language tag starts with `language` ("de", "en-us", "fa");
// empty when there is none.
inline std::string voiceOf(const QString &language)
{
    for (const auto &v : EspeakLibrary::voices())
        if (v.language.startsWith(language, Qt::CaseInsensitive))
            return v.identifier.toStdString();
    return {};
}

// The first German voice of espeak-ng; empty when there is none.
inline std::string germanVoice() { return voiceOf(QStringLiteral("de")); }

// The phones spoken one after the other by `voice`, at 16 kHz, as espeak-ng renders them with
// the phoneme table of `language`.
inline std::vector<float> renderPhones(const std::vector<std::string> &phones, const std::string &voice,
                                       std::string_view language = "de")
{
    std::string ipa;
    for (const auto &p : phones)
        ipa += p;
    const auto input = IpaPhonemes::espeakInput(ipa, language);
    EXPECT_TRUE(input) << ipa;
    std::vector<float> samples;
    EspeakLibrary::synthesize({input.value_or(""), true, voice, 150}, [&](std::span<const short> run) {
        for (short s : run)
            samples.push_back(float(s) / 32768.0f);
        return true;
    });
    return resampleMono(samples, EspeakLibrary::kSampleRate, 16000);
}

} // namespace quendal::testing
