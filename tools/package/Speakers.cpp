/*
 * Maps a learning language to its cast of voices and hands out references into one table. The
 * table is built on first use and lives until the program ends, so the references stay valid. All
 * lookups go through cast, which refuses unknown languages, and credits uses the same lookups, so
 * the credited voices are those the other functions return.
 */
#include "Speakers.h"

#include <map>
#include <stdexcept>

#include <QCryptographicHash>

#include "app/audio/sentences/SentenceKeys.h"

namespace quendal::tools::Speakers {
namespace {

constexpr char kLicense[] = "GPL-3.0-or-later";
constexpr char kUrl[] = "https://github.com/espeak-ng/espeak-ng";

Speaker espeak(const std::string &voice) { return {voice, "eSpeak NG (" + voice + ")", kLicense, kUrl}; }

struct Cast {
    Speaker reference;
    std::vector<Speaker> words;
    Speaker vulmo;
    Speaker nerba;
};

// The same variants for every language, over its own voice: American English, Persian.
Cast castOf(const std::string &voice)
{
    // For "en-us" the word speakers are "en-us+m1", "en-us+f2", "en-us+m3" and "en-us+f4"; the
    // sentence voices use m2 and f3, so no variant does both jobs.
    return {espeak(voice),
            {espeak(voice + "+m1"), espeak(voice + "+f2"), espeak(voice + "+m3"), espeak(voice + "+f4")},
            espeak(voice + "+m2"),
            espeak(voice + "+f3")};
}

const Cast &cast(std::string_view language)
{
    // The transparent comparison lets find take a string_view without building a string. The keys
    // must cover all of languages(), or credits would throw.
    static const std::map<std::string, Cast, std::less<>> casts{
        {"de", castOf("de")}, {"en", castOf("en-us")}, {"fa", castOf("fa")}};
    const auto it = casts.find(language);
    if (it == casts.end())
        throw std::invalid_argument("no speakers for the learning language \"" + std::string(language) + "\"");
    return it->second;
}

} // namespace

const std::vector<std::string> &languages()
{
    static const std::vector<std::string> codes{"de", "en", "fa"};
    return codes;
}

const Speaker &reference(std::string_view language) { return cast(language).reference; }

const std::vector<Speaker> &words(std::string_view language) { return cast(language).words; }

const Speaker &forWord(std::string_view key, std::string_view language)
{
    const QByteArray digest = QCryptographicHash::hash(QByteArray(key.data(), static_cast<qsizetype>(key.size())),
                                                       QCryptographicHash::Sha256);
    const auto &speakers = words(language);
    // The first digest byte picks the speaker: 201 % 4 is 1, the second in the list. The choice is
    // stable between runs, but adding or reordering speakers gives many words another voice.
    return speakers[static_cast<unsigned char>(digest.at(0)) % speakers.size()];
}

const Speaker &sentenceVoice(std::string_view name, std::string_view language)
{
    // The name is tested before the language, so an unknown name is reported as such whatever the
    // language.
    if (name == SentenceVoice::vulmo)
        return cast(language).vulmo;
    if (name == SentenceVoice::nerba)
        return cast(language).nerba;
    throw std::invalid_argument("no sentence voice \"" + std::string(name) + "\"");
}

std::vector<Credit> credits()
{
    // Each language adds one reference voice, four word speakers and two sentence voices: 7
    // credits, 21 for the three languages.
    std::vector<Credit> out;
    for (const std::string &language : languages()) {
        out.push_back({"reference clips", reference(language)});
        for (const Speaker &speaker : words(language))
            out.push_back({"word recordings", speaker});
        for (const char *name : {SentenceVoice::vulmo, SentenceVoice::nerba})
            out.push_back({std::string("sentences, voice ") + name, sentenceVoice(name, language)});
    }
    return out;
}

} // namespace quendal::tools::Speakers
