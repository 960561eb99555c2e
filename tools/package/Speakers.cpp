#include "Speakers.h"

#include <stdexcept>

#include <QCryptographicHash>

#include "app/audio/sentences/SentenceKeys.h"

namespace quendal::tools::Speakers {
namespace {

constexpr char kLicense[] = "GPL-3.0-or-later";
constexpr char kUrl[] = "https://github.com/espeak-ng/espeak-ng";

Speaker espeak(const std::string &voice) { return {voice, "eSpeak NG (" + voice + ")", kLicense, kUrl}; }

} // namespace

const Speaker &reference()
{
    static const Speaker speaker = espeak("de");
    return speaker;
}

const std::vector<Speaker> &words()
{
    static const std::vector<Speaker> speakers{espeak("de+m1"), espeak("de+f2"), espeak("de+m3"), espeak("de+f4")};
    return speakers;
}

const Speaker &forWord(std::string_view key)
{
    const QByteArray digest = QCryptographicHash::hash(QByteArray(key.data(), static_cast<qsizetype>(key.size())),
                                                       QCryptographicHash::Sha256);
    return words()[static_cast<unsigned char>(digest.at(0)) % words().size()];
}

const Speaker &sentenceVoice(std::string_view name)
{
    static const Speaker vulmo = espeak("de+m2");
    static const Speaker nerba = espeak("de+f3");
    if (name == SentenceVoice::vulmo)
        return vulmo;
    if (name == SentenceVoice::nerba)
        return nerba;
    throw std::invalid_argument("no sentence voice \"" + std::string(name) + "\"");
}

std::vector<Credit> credits()
{
    std::vector<Credit> out{{"reference clips", reference()}};
    for (const Speaker &speaker : words())
        out.push_back({"word recordings", speaker});
    for (const char *name : {SentenceVoice::vulmo, SentenceVoice::nerba})
        out.push_back({std::string("sentences, voice ") + name, sentenceVoice(name)});
    return out;
}

} // namespace quendal::tools::Speakers
