/*
 * Turns the system's voices into what the settings list shows and says. The order comes from a
 * quality rank and then the name, and the caption joins a quality word with a region word taken
 * from the language tag. Nothing is stored between calls, so the same voices give the same order.
 */
#include "app/shell/VoiceSettingsRows.h"

#include <algorithm>

#include <QLocale>
#include <QStringList>

namespace quendal::VoiceSettingsRows {
namespace {

int rank(VoiceQuality quality)
{
    // There is no default branch, so a compiler can warn when a quality is added; until it has a
    // case it ranks as standard.
    switch (quality) {
    case VoiceQuality::premium:
        return 2;
    case VoiceQuality::enhanced:
        return 1;
    case VoiceQuality::standard:
        break;
    }
    return 0;
}

// A region subtag: two letters or three digits ("GB", "029"); "x", "latn" or "scotland" are not.
bool isRegion(const QString &subtag)
{
    if (subtag.size() == 2)
        return subtag[0].isLetter() && subtag[1].isLetter();
    if (subtag.size() == 3)
        return std::all_of(subtag.begin(), subtag.end(), [](QChar c) { return c.isDigit(); });
    return false;
}

} // namespace

std::vector<SystemVoice> sorted(std::vector<SystemVoice> voices)
{
    std::stable_sort(voices.begin(), voices.end(), [](const SystemVoice &a, const SystemVoice &b) {
        // Quality decides before the name: an enhanced "Anna" comes before a standard "Zoe".
        if (rank(a.quality) != rank(b.quality))
            return rank(a.quality) > rank(b.quality);
        // Code points, not UTF-16 units, so a name beyond the basic plane sorts where it belongs.
        const QList<uint> left = a.name.toUcs4();
        const QList<uint> right = b.name.toUcs4();
        // The swapped sides reverse the order, so "Zoe" comes before "Anna". Equal names compare
        // false both ways, which a sort requires, and the stable sort then keeps their order.
        return std::lexicographical_compare(right.begin(), right.end(), left.begin(), left.end());
    });
    return voices;
}

QString qualityWord(VoiceQuality quality)
{
    switch (quality) {
    case VoiceQuality::premium:
        return QStringLiteral("Premium");
    case VoiceQuality::enhanced:
        return QStringLiteral("Enhanced");
    case VoiceQuality::standard:
        break;
    }
    return QStringLiteral("Standard");
}

QString regionWord(const QString &languageTag)
{
    const QStringList parts = QString(languageTag).replace(QLatin1Char('_'), QLatin1Char('-')).split(QLatin1Char('-'));
    if (parts.first().compare(QLatin1String("de"), Qt::CaseInsensitive) == 0) {
        if (languageTag == QLatin1String("de-AT"))
            return QStringLiteral("Österreich");
        if (languageTag == QLatin1String("de-CH"))
            return QStringLiteral("Schweiz");
        return QStringLiteral("Deutschland");
    }
    // A tag of one part, such as "en", has no region and gives an empty word, which caption()
    // leaves out.
    if (parts.size() < 2 || !isRegion(parts[1]))
        return {};
    const QLocale locale(parts[0] + QLatin1Char('_') + parts[1].toUpper());
    const QString name = locale.nativeTerritoryName();
    // Where Qt has no name for the region, its code in capitals is shown.
    return name.isEmpty() ? parts[1].toUpper() : name;
}

QString caption(const SystemVoice &voice)
{
    const QString region = regionWord(voice.language);
    // A premium "de-CH" voice reads "Premium · Schweiz", a standard "en" voice just "Standard".
    return region.isEmpty() ? qualityWord(voice.quality) : qualityWord(voice.quality) + QStringLiteral(" · ") + region;
}

QString sampleSentence(LearnLanguage language)
{
    switch (language) {
    case LearnLanguage::en:
        return QStringLiteral("Hello. I am your reference voice.");
    case LearnLanguage::fa:
        // The third word joins its last letter with a zero-width non-joiner.
        return QString::fromUtf16(u"سلام. من صدای نمونه\u200Cی تو هستم.");
    case LearnLanguage::de:
        break;
    }
    return QStringLiteral("Guten Tag. Ich bin deine Vorbildstimme.");
}

} // namespace quendal::VoiceSettingsRows
