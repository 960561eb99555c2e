/*
 * Builds the notice for a feature area that still lacks something: its symbol, colour, title and
 * hint. make() compares what the area needs with what is available, then words the notice from one
 * of two sources: the speech recogniser's state when only that is missing and the package is
 * ready, else the package's status. The helpers above it supply the texts and symbols for each
 * branch.
 */
#include "app/package/views/NeedsPackageContent.h"

#include "app/package/views/PackageStatusTexts.h"

namespace quendal {

using Case = ReadinessPackageStatus::Case;

namespace {

// Sets only the symbol and its colour. The title is the same for all speech states, so the symbol
// alone tells a running download from a failed one.
void speechSymbol(NeedsPackageContent &c, const TranscriberState &speech)
{
    using S = TranscriberState::Case;
    switch (speech.which()) {
    case S::downloading:
        c.symbol = QStringLiteral("arrow.down.circle");
        c.symbolColor = QStringLiteral("accent");
        return;
    case S::failed:
        c.symbol = QStringLiteral("exclamationmark.triangle.fill");
        c.symbolColor = QStringLiteral("warning");
        return;
    case S::unknown:
        c.symbol = QStringLiteral("hourglass");
        c.symbolColor = QStringLiteral("inkTertiary");
        return;
    case S::unsupported:
        c.symbol = QStringLiteral("xmark.circle");
        c.symbolColor = QStringLiteral("inkTertiary");
        return;
    case S::needsDownload:
    case S::ready:
        c.symbol = QStringLiteral("waveform");
        c.symbolColor = QStringLiteral("accent");
        return;
    }
}

// The notice's title for a failed package: what stopped it, in the fewest words.
QString failedTitle(const PackageProblem &problem)
{
    // Only the two problems that a plain "interrupted" would misdescribe get their own title; the
    // default takes the others.
    switch (problem.which()) {
    case PackageProblem::Case::noContent:
        // An installed package without this language's lessons is no interrupted download.
        return QStringLiteral("No lessons for this language yet");
    case PackageProblem::Case::unreachable:
        return QStringLiteral("Server not reachable");
    default:
        return QStringLiteral("Download interrupted");
    }
}

} // namespace

QString NeedsPackageContent::areaTitle(FeatureArea area)
{
    switch (area) {
    case FeatureArea::lesson:
        return QStringLiteral("Lessons need the language package");
    case FeatureArea::unit:
        return QStringLiteral("Units need the language package");
    case FeatureArea::review:
        return QStringLiteral("The review needs the language package");
    case FeatureArea::grammar:
        return QStringLiteral("Grammar cards need the language package");
    case FeatureArea::dialog:
        return QStringLiteral("Dialogs need the language package");
    case FeatureArea::listening:
        return QStringLiteral("Listening needs the language package");
    case FeatureArea::reading:
        return QStringLiteral("Reading needs the language package");
    case FeatureArea::placement:
        return QStringLiteral("The level test needs the language package");
    case FeatureArea::race:
        return QStringLiteral("Races need the language package");
    case FeatureArea::games:
        return QStringLiteral("Games need the language package");
    // These areas have no wording of their own and leave the switch for the general title below.
    // They are listed instead of caught by a default, so a compiler that checks enum switches can
    // point out a newly added area.
    case FeatureArea::road:
    case FeatureArea::speak:
    case FeatureArea::freeSpeech:
    case FeatureArea::spelling:
    case FeatureArea::words:
        break;
    }
    return QStringLiteral("This needs the language package");
}

NeedsPackageContent NeedsPackageContent::make(FeatureArea area, const LearnCapabilities &available,
                                              const ReadinessPackageStatus &status, const TranscriberState &speech,
                                              LearnLanguage language)
{
    NeedsPackageContent c;
    // The raw value's length is passed along with its data, so the conversion does not rely on a
    // terminating zero.
    c.identifier = QStringLiteral("gate.") + QString::fromUtf8(rawValue(area).data(), qsizetype(rawValue(area).size()));
    const LearnCapabilities missing = missingCapabilities(area, available);
    // The other fields are filled even when nothing is missing: with a ready package the title
    // would still say that the area needs it. Look at this flag before showing the texts.
    c.opens = missing.empty();
    // With the package ready, only the speech assets can be missing: saying "needs the language
    // package" beside a green check would point at the wrong download.
    c.forSpeech = missing == LearnCapabilities{LearnCapability::speechRecognition} && status.is(Case::ready);
    // The set must hold speech recognition and nothing else. If a second capability is missing
    // too, the package branch words the notice, even when the package is ready.
    if (c.forSpeech) {
        speechSymbol(c, speech);
        c.title = QStringLiteral("This needs %1 speech recognition").arg(language.displayName());
    } else {
        c.symbol = PackageStatusTexts::symbol(status);
        c.symbolColor = PackageStatusTexts::symbolColor(status);
        switch (status.which()) {
        case Case::waitingForWiFi:
            c.title = QStringLiteral("The language package is waiting for Wi-Fi");
            break;
        case Case::downloading:
            c.title = QStringLiteral("The language package is downloading");
            break;
        case Case::failed:
            // The problem is read only here, where the status is known to be a failure.
            c.title = failedTitle(status.problem());
            break;
        case Case::preparing:
            c.title = QStringLiteral("Almost done");
            break;
        case Case::offline:
            c.title = QStringLiteral("No connection");
            break;
        // No download state to report, so the title names the area instead. A ready package gets
        // here when something besides speech recognition is missing, or nothing at all.
        case Case::missing:
        case Case::unknown:
        case Case::ready:
            c.title = areaTitle(area);
            break;
        }
    }
    // Applies to both branches, so a German notice about speech recognition carries the hint too.
    // It is left out while the package is being prepared, when the title already says "Almost
    // done"; for other languages the hint keeps its initial value.
    if (language == LearnLanguage::de && !status.is(Case::preparing))
        c.hint = QStringLiteral("Until then: look up words and speak your own words.");
    return c;
}

} // namespace quendal
