/*
 * Decides what each style of the package status view shows, as a value built afresh on each call.
 * PackageStatusContent::make first leaves out the combinations that draw nothing, then sets
 * identifier and symbol for all styles. The row and the gate have their own fill functions; the
 * banner and the inline row share a branch in make. Fields that a style does not set keep the
 * struct's defaults, so the fill functions rely on getting a fresh content.
 */
#include "app/package/views/PackageStatusContent.h"

#include "app/package/views/PackageStatusTexts.h"

namespace quendal {

using Case = ReadinessPackageStatus::Case;
using Kind = NetworkMonitor::Kind;
using PackageStatusTexts::size;

namespace {

const QString kTitle = QStringLiteral("Language package");
const QString kOfflineNote = QStringLiteral("No connection – the download continues as soon as you are online.");
QString preparingText() { return QStringLiteral("Preparing on this device … only once, %1.").arg(PackageStatusTexts::preparingLimit()); }

// Every case but ready returns from inside the switch. Ready breaks out to the update details
// below, where the order of the checks decides what is shown: an update being prepared, then a
// running transfer, then its error, then a newer version.
void fillRow(PackageStatusContent &c, const ReadinessPackageStatus &status, Kind network, const PackageUpdateFacts &facts)
{
    c.title = kTitle;
    // Covers the cases before ready. Where no tap helps, as in downloading or preparing,
    // PackageActionContent::make answers with kind none.
    c.trailing = PackageStatusContent::Trailing::action;
    switch (status.which()) {
    case Case::missing:
        c.text = QStringLiteral("Pronunciation check, voices and sentences: %1 once, best over Wi-Fi. Afterwards everything works offline.")
                     .arg(size(status.bytes()));
        if (network == Kind::cellular)
            c.note = QStringLiteral("You are on cellular.");
        return;
    case Case::waitingForWiFi:
        c.text = QStringLiteral("Waiting for Wi-Fi … %1 left. It continues by itself.").arg(size(status.remaining()));
        return;
    case Case::downloading:
        // Copying from this device needs no network, so this text makes no promise to resume and
        // the offline note below is left out.
        c.text = facts.fromThisDevice
                     ? QStringLiteral("Installing … %1 of %2.").arg(size(status.received()), size(status.total()))
                     : QStringLiteral("Downloading … %1 of %2. It continues while the app is open and resumes at the next start.")
                           .arg(size(status.received()), size(status.total()));
        c.showsProgress = true;
        c.progress = PackageStatusTexts::fraction(status.received(), status.total());
        if (network == Kind::offline && !facts.fromThisDevice) {
            c.note = kOfflineNote;
            c.noteColor = QStringLiteral("warning");
        }
        return;
    case Case::failed:
        c.text = PackageStatusTexts::problemMessage(status.problem());
        c.textColor = QStringLiteral("warning");
        return;
    case Case::unknown:
        c.text = QStringLiteral("Checking …");
        return;
    case Case::offline:
        // Goes through PackageProblem so that an offline status and a failure caused by being
        // offline read the same.
        c.text = PackageStatusTexts::problemMessage(PackageProblem::offline());
        c.textColor = QStringLiteral("warning");
        return;
    case Case::preparing:
        c.text = preparingText();
        return;
    case Case::ready:
        break;
    }
    c.trailing = PackageStatusContent::Trailing::checkNow;
    if (facts.preparingUpdate) {
        // The package in use stays ready meanwhile; the new model replaces it once it works.
        c.symbol = QStringLiteral("gearshape");
        c.symbolColor = QStringLiteral("accent");
        c.text = QStringLiteral("Update … preparing on this device, %1").arg(PackageStatusTexts::preparingLimit());
        // Takes back checkNow, so the row offers no second check while an update is under way; the
        // transfer branch below does the same.
        c.trailing = PackageStatusContent::Trailing::none;
    } else if (facts.silentProgress) {
        c.symbol = QStringLiteral("arrow.down.circle");
        c.symbolColor = QStringLiteral("accent");
        c.text = QStringLiteral("Update … %1 of %2").arg(size(facts.silentProgress->received), size(facts.silentProgress->total));
        c.showsProgress = true;
        c.progress = PackageStatusTexts::fraction(facts.silentProgress->received, facts.silentProgress->total);
        c.trailing = PackageStatusContent::Trailing::none;
    } else if (facts.silentError) {
        // The installed package is still usable, so the ready symbol and checkNow stay. The
        // message has to name that button, because this row has no "Retry".
        c.text = QStringLiteral("Update failed: %1").arg(PackageStatusTexts::problemMessage(*facts.silentError, QStringLiteral("Check now")));
        c.textColor = QStringLiteral("warning");
    } else if (facts.manifestVersion && facts.installedVersion < *facts.manifestVersion) {
        // Installed 3 with a manifest at 4 reads "Version 3, version 4 available"; equal versions,
        // an older manifest or none at all fall to the line below. Each arg call fills the lowest
        // marker left, so the installed version must come first.
        c.text = QStringLiteral("Version %1, version %2 available").arg(facts.installedVersion).arg(*facts.manifestVersion);
    } else {
        c.text = QStringLiteral("Version %1 · ready, works offline").arg(facts.installedVersion);
    }
}

// Unlike fillRow, leaves title and trailing at their defaults and keeps the text in its normal
// colour even for a failure. Of the update facts it needs only fromThisDevice, because the others
// describe a ready package, for which the gate has no text.
void fillGate(PackageStatusContent &c, const ReadinessPackageStatus &status, Kind network, LearnLanguage language,
              bool fromThisDevice)
{
    switch (status.which()) {
    case Case::missing:
        // The two texts number their markers differently: the size is %1 for German but %2
        // otherwise, after the language's name.
        c.text = language == LearnLanguage::de
                     ? QStringLiteral("Words and sentences are spoken by real voices, and the pronunciation check listens to you. "
                                      "Both come with the language package: %1 once, then offline.")
                           .arg(size(status.bytes()))
                     : QStringLiteral("Lessons, words and voices for %1 come with the language package: %2 once, then offline.")
                           .arg(language.displayName(), size(status.bytes()));
        if (network == Kind::cellular)
            c.note = QStringLiteral("You are on cellular.");
        return;
    case Case::waitingForWiFi:
        c.text = QStringLiteral("It downloads by itself as soon as you are on Wi-Fi.");
        return;
    case Case::downloading:
        c.showsProgress = true;
        c.progress = PackageStatusTexts::fraction(status.received(), status.total());
        // Decided before the network is looked at: a copy from this device goes on without a
        // connection, so the offline note would mislead.
        if (fromThisDevice) {
            c.text = QStringLiteral("Installing … %1 of %2").arg(size(status.received()), size(status.total()));
            c.note = QStringLiteral("This opens by itself as soon as the package is installed.");
            return;
        }
        c.text = QStringLiteral("%1 of %2 · continues while the app is open").arg(size(status.received()), size(status.total()));
        if (network == Kind::offline) {
            c.note = kOfflineNote;
            c.noteColor = QStringLiteral("warning");
        } else {
            c.note = QStringLiteral("This opens by itself as soon as the download is done.");
        }
        return;
    case Case::failed:
        c.text = PackageStatusTexts::problemMessage(status.problem());
        return;
    case Case::unknown:
        c.showsSpinner = true;
        c.text = QStringLiteral("Checking …");
        return;
    case Case::offline:
        c.text = QStringLiteral("The language package downloads as soon as you are online.");
        return;
    case Case::preparing:
        c.showsSpinner = true;
        c.text = preparingText();
        return;
    case Case::ready:
        return;
    }
}

} // namespace

// The name is "inline" but the enumerator is inlined, since inline is a C++ keyword. The match is
// exact, so "Row" gives nullopt.
std::optional<PackageStatusStyle> packageStatusStyleFromName(const QString &name)
{
    if (name == QLatin1String("row"))
        return PackageStatusStyle::row;
    if (name == QLatin1String("banner"))
        return PackageStatusStyle::banner;
    if (name == QLatin1String("gate"))
        return PackageStatusStyle::gate;
    if (name == QLatin1String("inline"))
        return PackageStatusStyle::inlined;
    return std::nullopt;
}

// Takes a snapshot: a later change in the store shows only after another call. Without a manifest,
// manifestVersion stays empty, and fillRow then reports no newer version.
PackageUpdateFacts PackageUpdateFacts::of(const ModelStore &models)
{
    PackageUpdateFacts facts;
    facts.installedVersion = models.installedVersion();
    if (models.manifest())
        facts.manifestVersion = models.manifest()->version;
    facts.silentProgress = models.silentProgress();
    facts.silentError = models.silentError();
    facts.preparingUpdate = models.preparingUpdate();
    // A manifest addressed by a local file URL is what marks the package as coming from this
    // device.
    facts.fromThisDevice = models.manifestUrl().isLocalFile();
    return facts;
}

PackageStatusContent PackageStatusContent::make(PackageStatusStyle style, const ReadinessPackageStatus &status,
                                                Kind network, LearnLanguage language, const PackageUpdateFacts &facts)
{
    PackageStatusContent c;
    const bool ready = status.is(Case::ready);
    // What is returned here still has drawn false and an empty identifier. An unknown status hides
    // the banner only; the inline row shows it as "Checking …".
    if ((style == PackageStatusStyle::banner && (ready || status.is(Case::unknown)))
        || (style == PackageStatusStyle::inlined && ready))
        return c;
    c.drawn = true;
    c.identifier = QStringLiteral("package.") + status.caseName();
    c.symbol = PackageStatusTexts::symbol(status);
    c.symbolColor = PackageStatusTexts::symbolColor(status);
    switch (style) {
    case PackageStatusStyle::row:
        fillRow(c, status, network, facts);
        break;
    case PackageStatusStyle::gate:
        fillGate(c, status, network, language, facts.fromThisDevice);
        break;
    case PackageStatusStyle::banner:
    case PackageStatusStyle::inlined:
        c.title = style == PackageStatusStyle::inlined && status.is(Case::missing)
                      ? QStringLiteral("The pronunciation check needs the language package")
                      : kTitle;
        // The origin is tested first, because statusLine does not know it and would speak of a
        // missing connection while files are being copied locally.
        c.text = facts.fromThisDevice && status.is(Case::downloading)
                     ? QStringLiteral("Installing … %1 of %2").arg(size(status.received()), size(status.total()))
                     : PackageStatusTexts::statusLine(status, network);
        c.showsProgress = status.is(Case::downloading);
        if (c.showsProgress)
            c.progress = PackageStatusTexts::fraction(status.received(), status.total());
        if (style == PackageStatusStyle::banner && status.is(Case::missing))
            c.explanation = language == LearnLanguage::de
                                ? QStringLiteral("Lessons, voices and the pronunciation check need it.")
                                : QStringLiteral("Lessons, words, voices and the pronunciation check need it.");
        c.trailing = Trailing::action;
        break;
    }
    return c;
}

} // namespace quendal
