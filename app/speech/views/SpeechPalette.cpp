/*
 * Lets QML ask for speech colours by name: a call parses the name, picks the colour pair from
 * speechcolor and resolves it for the appearance passed in. Nothing is remembered between calls,
 * so a binding has to pass `dark` itself to follow a change of appearance.
 */
#include "app/speech/views/SpeechPalette.h"

#include <QJSEngine>

#include "app/speech/views/SpeechColors.h"

namespace quendal {

namespace {

ColorScheme schemeOf(bool dark) { return dark ? ColorScheme::dark : ColorScheme::light; }

std::optional<PhonemeScoring::Verdict> verdictOf(const QString &raw)
{
    return PhonemeScoring::verdictFromRaw(raw.toStdString());
}

} // namespace

SpeechPalette *SpeechPalette::create(QQmlEngine *, QJSEngine *)
{
    // Built on the first call; later calls return the same object.
    static auto *palette = new SpeechPalette;
    // Without this the QML engine could take ownership and delete the object, leaving the static
    // pointer dangling.
    QJSEngine::setObjectOwnership(palette, QJSEngine::CppOwnership);
    return palette;
}

QColor SpeechPalette::resultVerdict(const QString &verdict, bool dark)
{
    // An unknown name counts as uncertain, because this mapping has no colour for a missing
    // verdict; rowVerdict() passes the missing verdict on instead.
    return speechcolor::resultVerdict(verdictOf(verdict).value_or(PhonemeScoring::Verdict::uncertain))
        .resolve(schemeOf(dark));
}

QColor SpeechPalette::rowVerdict(const QString &verdict, bool dark)
{
    return speechcolor::rowVerdict(verdictOf(verdict)).resolve(schemeOf(dark));
}

QColor SpeechPalette::markerVerdict(const QString &verdict, bool dark)
{
    return speechcolor::markerVerdict(verdictOf(verdict).value_or(PhonemeScoring::Verdict::uncertain))
        .resolve(schemeOf(dark));
}

QColor SpeechPalette::tone(const QString &tone, bool dark)
{
    return speechcolor::tone(toneFromRaw(tone.toStdString()).value_or(SoundVisual::Tone::neutral)).resolve(schemeOf(dark));
}

} // namespace quendal
