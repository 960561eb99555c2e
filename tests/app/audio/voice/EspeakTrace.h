#pragma once
// What libespeak-ng says for an input, as its phoneme trace: the tests' way to check what the
// real engine makes of a phoneme text.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <espeak-ng/speak_lib.h>

#include "app/audio/voice/EspeakLibrary.h"

namespace quendal::testing {

// The engine's phonemes for `input` spoken by `voice`, as names (or IPA), stress marks and
// the engine's pause and glide marks left out; empty when the engine is not available.
inline std::vector<std::string> espeakTrace(const std::string &input, const std::string &voice, bool phonemeInput,
                                            bool ipa = false)
{
    std::string trace;
    EspeakLibrary::exclusive([&] {
        char *buffer = nullptr;
        std::size_t size = 0;
        FILE *stream = open_memstream(&buffer, &size);
        espeak_SetVoiceByName(voice.c_str());
        espeak_SetPhonemeTrace((ipa ? 2 : 1) | ('_' << 8), stream);
        const unsigned flags = espeakCHARS_UTF8 | (phonemeInput ? espeakPHONEMES : 0U);
        espeak_Synth(input.c_str(), input.size() + 1, 0, POS_CHARACTER, 0, flags, nullptr, nullptr);
        espeak_SetPhonemeTrace(0, nullptr);
        std::fclose(stream);
        trace.assign(buffer, size);
        std::free(buffer);
    });
    std::vector<std::string> out;
    std::string current;
    auto flush = [&] {
        if (!current.empty())
            out.push_back(current);
        current.clear();
    };
    for (std::size_t i = 0; i < trace.size(); ++i) {
        const char c = trace[i];
        if (c == '_' || c == ' ' || c == '\n') {
            flush();
        } else if (c == '\'' || c == ',' || c == ';' || c == '|' || c == '!') {
            continue;
        } else if (trace.compare(i, 2, "ˈ") == 0 || trace.compare(i, 2, "ˌ") == 0) {
            ++i;
        } else {
            current += c;
        }
    }
    flush();
    return out;
}

} // namespace quendal::testing
