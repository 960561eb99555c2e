// The words, symbols and layout choices of the package status view in its four styles, and the
// problem messages, decided from the status, the network kind and the learning language.
#include <vector>

#include <gtest/gtest.h>

#include "app/package/views/PackageStatusContent.h"
#include "app/package/views/PackageStatusTexts.h"
#include "support/QtPrinters.h"

using namespace quendal;
using Status = ReadinessPackageStatus;
using Style = PackageStatusStyle;
using Kind = NetworkMonitor::Kind;
using Trailing = PackageStatusContent::Trailing;

namespace {

// One status for each case the style rules are checked against. The amounts are arbitrary, as
// those rules depend on the case alone. A new case has to be added here by hand to be covered by
// the loop that uses this list.
const std::vector<Status> kAllStatuses{
    Status::missing(5'000'000),  Status::waitingForWiFi(700'000), Status::downloading(300'000, 1'000'000),
    Status::failed(PackageProblem::damaged(), true), Status::unknown(), Status::offline(), Status::preparing(),
    Status::ready()};

// Fills in the usual surroundings, Wi-Fi, German and no update facts, so that a test names only
// what it varies.
PackageStatusContent make(Style style, const Status &status, Kind network = Kind::wifi,
                          LearnLanguage language = LearnLanguage::de, const PackageUpdateFacts &facts = {})
{
    return PackageStatusContent::make(style, status, network, language, facts);
}

} // namespace

TEST(PackageStatusTextsTest, EveryProblemHasItsMessage)
{
    struct Case {
        PackageProblem problem;
        QString message;
    };
    // The server problem carries its code into the sentence, here 503. The others have fixed
    // wording, except that the interrupted one names the button to tap, "Retry" unless the caller
    // passes another label.
    const std::vector<Case> cases{
        {PackageProblem::server(503), "The download server is not answering (error 503). Try again later."},
        {PackageProblem::offline(), "No connection. The language package downloads as soon as you are online."},
        {PackageProblem::unreachable(), "The download server could not be reached. Try again later."},
        {PackageProblem::interrupted(), "The download was interrupted. Tap “Retry” to continue where it stopped."},
        {PackageProblem::damaged(), "A file arrived damaged. Downloading it again usually helps."},
        {PackageProblem::noSpace(), "Not enough free space on this device. Free up some space and try again."},
        {PackageProblem::prepare(),
         "The package could not be prepared on this device. Try again; if it keeps failing, restart the app."},
        {PackageProblem::noContent(),
         "The installed package has no lessons for this language yet. They come with a later package."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PackageStatusTexts::problemMessage(c.problem), c.message) << c.problem.text().toStdString();
    // An interrupted silent update continues with the row's own button.
    EXPECT_EQ(PackageStatusTexts::problemMessage(PackageProblem::interrupted(), "Check now"),
              "The download was interrupted. Tap “Check now” to continue where it stopped.");
}

TEST(PackageStatusTextsTest, SymbolColourAndStatusLineOfEveryStatus)
{
    struct Case {
        Status status;
        Kind network;
        // Colours are compared by name, not by value, so a change of palette does not touch these
        // tests.
        QString symbol, color, line;
    };
    // Amounts use decimal units: 5,000,000 bytes read "5 MB" and 700,000 read "700 KB". The two
    // downloading rows differ in the network alone: going offline replaces the amounts in the
    // line, while symbol and colour stay, as those two are derived from the status without the
    // network. Ready has an empty line.
    const std::vector<Case> cases{
        {Status::missing(5'000'000), Kind::wifi, "arrow.down.circle", "accent", "Not downloaded yet · 5 MB"},
        {Status::waitingForWiFi(700'000), Kind::cellular, "wifi", "accent", "Waiting for Wi-Fi · 700 KB left"},
        {Status::downloading(300'000, 1'000'000), Kind::wifi, "arrow.down.circle", "accent",
         "300 KB of 1 MB · continues while the app is open"},
        {Status::downloading(300'000, 1'000'000), Kind::offline, "arrow.down.circle", "accent",
         "No connection – downloads once you are online"},
        {Status::failed(PackageProblem::server(404), true), Kind::wifi, "exclamationmark.triangle.fill", "warning",
         "The download server is not answering (error 404). Try again later."},
        {Status::unknown(), Kind::wifi, "hourglass", "inkTertiary", "Checking …"},
        {Status::offline(), Kind::offline, "wifi.slash", "warning", "No connection – downloads once you are online"},
        {Status::preparing(), Kind::wifi, "gearshape", "accent", "Almost done – preparing on this device, up to 10 min …"},
        {Status::ready(), Kind::wifi, "checkmark.circle.fill", "success", ""},
    };
    for (const Case &c : cases) {
        // Adds the status to any failure message in this pass, since the table rows have no names
        // of their own.
        SCOPED_TRACE(c.status.text().toStdString());
        EXPECT_EQ(PackageStatusTexts::symbol(c.status), c.symbol);
        EXPECT_EQ(PackageStatusTexts::symbolColor(c.status), c.color);
        EXPECT_EQ(PackageStatusTexts::statusLine(c.status, c.network), c.line);
    }
}

TEST(PackageStatusContentTest, WhichStylesDrawWhichStatusAndTheIdentifierHasNoPayload)
{
    for (const Status &status : kAllStatuses) {
        SCOPED_TRACE(status.text().toStdString());
        // Built from the case name alone, so the identifier stays the same while a download's
        // amounts change.
        const QString id = "package." + status.caseName();
        const bool ready = status.is(Status::Case::ready);
        EXPECT_TRUE(make(Style::row, status).drawn);
        EXPECT_TRUE(make(Style::gate, status).drawn);
        // The inline style disappears only when the package is ready. The banner also stays away
        // while the status is unknown, so it does not show before there is something to report.
        EXPECT_EQ(make(Style::inlined, status).drawn, !ready);
        EXPECT_EQ(make(Style::banner, status).drawn, !ready && !status.is(Status::Case::unknown));
        for (const Style style : {Style::row, Style::banner, Style::gate, Style::inlined}) {
            const PackageStatusContent c = make(style, status);
            // A view that is not drawn has an empty identifier, not the one it would have had.
            EXPECT_EQ(c.identifier, c.drawn ? id : QString());
        }
        // The gate has no action of its own; banner and inline always carry the button.
        EXPECT_EQ(make(Style::gate, status).trailing, Trailing::none);
        // Ready is left out because the inline style is not drawn then, and its trailing element
        // has no effect.
        if (!ready) {
            EXPECT_EQ(make(Style::inlined, status).trailing, Trailing::action);
        }
    }
    // Neither the code 503 nor the flag may show up in the identifier.
    EXPECT_EQ(make(Style::row, Status::failed(PackageProblem::server(503), false)).identifier, "package.failed");
}

TEST(PackageStatusContentTest, RowDetailsOfEveryStatus)
{
    struct Case {
        Status status;
        Kind network;
        QString text, textColor, note, noteColor;
        bool progress;
    };
    // Expected as the note, below an unchanged text: the row keeps showing the amounts when the
    // connection drops, unlike the status line, which gives them up.
    const QString offlineNote = "No connection – the download continues as soon as you are online.";
    // The note depends on status and network together. Missing on cellular adds a plain hint,
    // downloading while offline adds a warning, and waiting for Wi-Fi on cellular adds nothing
    // because its text already says so. Without a note the note colour is still "inkSecondary", so
    // rows with an empty note expect that value too. Only downloading shows progress.
    const std::vector<Case> cases{
        {Status::missing(5'000'000), Kind::wifi,
         "Pronunciation check, voices and sentences: 5 MB once, best over Wi-Fi. Afterwards everything works offline.",
         "inkSecondary", "", "inkSecondary", false},
        {Status::missing(5'000'000), Kind::cellular,
         "Pronunciation check, voices and sentences: 5 MB once, best over Wi-Fi. Afterwards everything works offline.",
         "inkSecondary", "You are on cellular.", "inkSecondary", false},
        {Status::waitingForWiFi(700'000), Kind::cellular, "Waiting for Wi-Fi … 700 KB left. It continues by itself.",
         "inkSecondary", "", "inkSecondary", false},
        {Status::downloading(300'000, 1'000'000), Kind::wifi,
         "Downloading … 300 KB of 1 MB. It continues while the app is open and resumes at the next start.",
         "inkSecondary", "", "inkSecondary", true},
        {Status::downloading(300'000, 1'000'000), Kind::offline,
         "Downloading … 300 KB of 1 MB. It continues while the app is open and resumes at the next start.",
         "inkSecondary", offlineNote, "warning", true},
        {Status::failed(PackageProblem::noSpace(), true), Kind::wifi,
         "Not enough free space on this device. Free up some space and try again.", "warning", "", "inkSecondary", false},
        {Status::unknown(), Kind::wifi, "Checking …", "inkSecondary", "", "inkSecondary", false},
        {Status::offline(), Kind::offline, "No connection. The language package downloads as soon as you are online.",
         "warning", "", "inkSecondary", false},
        {Status::preparing(), Kind::wifi, "Preparing on this device … only once, up to 10 min.", "inkSecondary", "", "inkSecondary", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status.text().toStdString());
        const PackageStatusContent content = make(Style::row, c.status, c.network);
        EXPECT_EQ(content.title, "Language package");
        EXPECT_EQ(content.text, c.text);
        EXPECT_EQ(content.textColor, c.textColor);
        EXPECT_EQ(content.note, c.note);
        EXPECT_EQ(content.noteColor, c.noteColor);
        EXPECT_EQ(content.showsProgress, c.progress);
        // Holds for every row of this table. Ready is not among them; its trailing element is
        // checked in the test of the ready row.
        EXPECT_EQ(content.trailing, Trailing::action);
    }
    // 300,000 of 1,000,000 bytes is a fraction of 0.3; progress runs from 0 to 1, not to 100.
    EXPECT_DOUBLE_EQ(make(Style::row, Status::downloading(300'000, 1'000'000)).progress, 0.3);
}

// The application's own build brings its package in a folder: it is copied in, and no style
// speaks of downloading, of Wi-Fi or of a connection while it is.
TEST(PackageStatusContentTest, APackageFromThisDeviceIsInstalledNotDownloaded)
{
    PackageUpdateFacts local;
    // The status is the same downloading one as elsewhere. This flag alone switches the wording
    // from downloading to installing.
    local.fromThisDevice = true;
    const Status copying = Status::downloading(300'000, 1'000'000);
    for (const Style style : {Style::row, Style::gate, Style::banner, Style::inlined}) {
        // Offline is included because it would otherwise bring in the note about the missing
        // connection, which makes no sense for a local copy.
        for (const Kind network : {Kind::wifi, Kind::offline}) {
            const PackageStatusContent content = make(style, copying, network, LearnLanguage::de, local);
            SCOPED_TRACE(content.text.toStdString());
            // Only the beginning is compared, since styles may end the sentence differently; the
            // row's full text is checked after the loop.
            EXPECT_TRUE(content.text.startsWith("Installing … 300 KB of 1 MB"));
            // The search is case-sensitive, so "ownload" leaves out the first letter to catch both
            // "Download" and "download". Text and note are searched separately, as either could
            // mention the network.
            for (const QString &said : {content.text, content.note})
                for (const char *word : {"ownload", "Wi-Fi", "online", "connection"})
                    EXPECT_FALSE(said.contains(QLatin1String(word))) << said.toStdString();
            EXPECT_TRUE(content.showsProgress);
        }
    }
    EXPECT_EQ(make(Style::row, copying, Kind::wifi, LearnLanguage::de, local).text, "Installing … 300 KB of 1 MB.");
}

TEST(PackageStatusContentTest, ReadyRowShowsTheVersionTheUpdateAndCheckNow)
{
    struct Case {
        const char *name;
        // Filled by position in the rows below: installed version, manifest version, progress of a
        // silent update, its problem and, in the last row, the flag for a model being prepared.
        PackageUpdateFacts facts;
        QString text, symbol, textColor;
        Trailing trailing;
        bool progress;
    };
    // Several facts can hold at once, and the rows fix which one wins. A running update hides an
    // earlier problem: the row with both shows "250 KB of 1 MB" in the normal colour. A problem in
    // turn hides the newer version, so version 4 is not mentioned once its update has failed. The
    // button is gone while an update runs or is prepared, and comes back after a failure. A failed
    // update leaves the checkmark in place, because version 3 still works.
    const std::vector<Case> cases{
        {"no manifest", {3, std::nullopt, std::nullopt, std::nullopt}, "Version 3 · ready, works offline",
         "checkmark.circle.fill", "inkSecondary", Trailing::checkNow, false},
        {"same version", {3, 3, std::nullopt, std::nullopt}, "Version 3 · ready, works offline", "checkmark.circle.fill",
         "inkSecondary", Trailing::checkNow, false},
        {"newer manifest", {3, 4, std::nullopt, std::nullopt}, "Version 3, version 4 available", "checkmark.circle.fill",
         "inkSecondary", Trailing::checkNow, false},
        {"update failed", {3, 4, std::nullopt, PackageProblem::interrupted()},
         "Update failed: The download was interrupted. Tap “Check now” to continue where it stopped.",
         "checkmark.circle.fill", "warning", Trailing::checkNow, false},
        {"update running", {3, 4, ModelStore::SilentProgress{250'000, 1'000'000}, PackageProblem::damaged()},
         "Update … 250 KB of 1 MB", "arrow.down.circle", "inkSecondary", Trailing::none, true},
        // The package in use stays ready while the update's model is prepared beside it.
        {"update's model preparing", {3, 4, std::nullopt, std::nullopt, true},
         "Update … preparing on this device, up to 10 min", "gearshape", "inkSecondary", Trailing::none, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PackageStatusContent content = make(Style::row, Status::ready(), Kind::wifi, LearnLanguage::de, c.facts);
        EXPECT_EQ(content.text, c.text);
        EXPECT_EQ(content.symbol, c.symbol);
        EXPECT_EQ(content.textColor, c.textColor);
        EXPECT_EQ(content.trailing, c.trailing);
        EXPECT_EQ(content.showsProgress, c.progress);
    }
    // The update's own amounts drive the bar here, as ready has none: 250,000 of 1,000,000 gives
    // 0.25.
    const PackageUpdateFacts running{3, 4, ModelStore::SilentProgress{250'000, 1'000'000}, std::nullopt};
    EXPECT_DOUBLE_EQ(make(Style::row, Status::ready(), Kind::wifi, LearnLanguage::de, running).progress, 0.25);
}

TEST(PackageStatusContentTest, GateTextsFollowTheLanguageAndTheNetwork)
{
    struct Case {
        Status status;
        Kind network;
        LearnLanguage language;
        QString text, note;
        bool spinner;
    };
    // The learning language matters for the missing status: German gets a fixed introduction,
    // English one with the language's display name in it. The network changes only the note: a
    // downloading gate promises to open by itself, and offline that promise gives way to the
    // connection notice. Waiting for Wi-Fi does not mention its amount, so the 1 byte given there
    // appears nowhere.
    const std::vector<Case> cases{
        {Status::missing(5'000'000), Kind::wifi, LearnLanguage::de,
         "Words and sentences are spoken by real voices, and the pronunciation check listens to you. Both come with "
         "the language package: 5 MB once, then offline.",
         "", false},
        {Status::missing(5'000'000), Kind::cellular, LearnLanguage::en,
         "Lessons, words and voices for " + LearnLanguage(LearnLanguage::en).displayName()
             + " come with the language package: 5 MB once, then offline.",
         "You are on cellular.", false},
        {Status::waitingForWiFi(1), Kind::cellular, LearnLanguage::de, "It downloads by itself as soon as you are on Wi-Fi.", "", false},
        {Status::downloading(300'000, 1'000'000), Kind::wifi, LearnLanguage::de, "300 KB of 1 MB · continues while the app is open",
         "This opens by itself as soon as the download is done.", false},
        {Status::downloading(300'000, 1'000'000), Kind::offline, LearnLanguage::de,
         "300 KB of 1 MB · continues while the app is open", "No connection – the download continues as soon as you are online.", false},
        {Status::failed(PackageProblem::interrupted(), true), Kind::wifi, LearnLanguage::fa,
         "The download was interrupted. Tap “Retry” to continue where it stopped.", "", false},
        {Status::unknown(), Kind::wifi, LearnLanguage::de, "Checking …", "", true},
        {Status::offline(), Kind::offline, LearnLanguage::de, "The language package downloads as soon as you are online.", "", false},
        {Status::preparing(), Kind::wifi, LearnLanguage::de, "Preparing on this device … only once, up to 10 min.", "", true},
        {Status::ready(), Kind::wifi, LearnLanguage::de, "", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status.text().toStdString());
        const PackageStatusContent content = make(Style::gate, c.status, c.network, c.language);
        EXPECT_EQ(content.text, c.text);
        EXPECT_EQ(content.note, c.note);
        // The spinner stands for work whose extent is not known, unknown and preparing;
        // downloading has amounts and does without it.
        EXPECT_EQ(content.showsSpinner, c.spinner);
        // The gate has no title in any status, unlike the row, which expects "Language package"
        // throughout its table.
        EXPECT_TRUE(content.title.isEmpty());
    }
    // A download whose total is 0 or 1 divides by 1.
    EXPECT_DOUBLE_EQ(make(Style::gate, Status::downloading(1, 0)).progress, 1.0);
    // The other end of the range: nothing received yet out of a total of 1 gives 0.
    EXPECT_DOUBLE_EQ(make(Style::gate, Status::downloading(0, 1)).progress, 0.0);
}

TEST(PackageStatusContentTest, BannerAndInlineTitlesAndTheBannersExplanation)
{
    const Status missing = Status::missing(5'000'000);
    // The explanation follows the learning language and not the network: the English one below
    // adds "words" to the list.
    EXPECT_EQ(make(Style::banner, missing, Kind::cellular, LearnLanguage::de).explanation,
              "Lessons, voices and the pronunciation check need it.");
    EXPECT_EQ(make(Style::banner, missing, Kind::wifi, LearnLanguage::en).explanation,
              "Lessons, words, voices and the pronunciation check need it.");
    // The cellular note belongs to the row and the gate only.
    EXPECT_EQ(make(Style::banner, missing, Kind::cellular).note, "");
    EXPECT_EQ(make(Style::inlined, missing, Kind::cellular).note, "");
    // Only a missing package earns the inline style its own title here; offline falls back to the
    // general one, which the banner uses while downloading as well.
    EXPECT_EQ(make(Style::inlined, missing).title, "The pronunciation check needs the language package");
    EXPECT_EQ(make(Style::inlined, Status::offline()).title, "Language package");
    EXPECT_EQ(make(Style::banner, Status::downloading(1, 4)).title, "Language package");
    EXPECT_TRUE(make(Style::banner, Status::downloading(1, 4)).showsProgress);
    // Preparing has no amounts to draw a bar from, and the banner drops its explanation in that
    // state too.
    EXPECT_FALSE(make(Style::banner, Status::preparing()).showsProgress);
    EXPECT_EQ(make(Style::banner, Status::preparing()).explanation, "");
    // The outside name is "inline", while the enumerator is called inlined because inline is a C++
    // keyword.
    EXPECT_EQ(packageStatusStyleFromName("inline"), Style::inlined);
    // Names are matched with their exact case, and an unknown one gives nullopt instead of a
    // default style, so the caller has to handle it.
    EXPECT_EQ(packageStatusStyleFromName("Row"), std::nullopt);
}
