// The requirement gate per feature area: which areas open for a German and an English learner by
// the package and the speech assets, and what the notice says in their place.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "ModelStoreTestSupport.h"
#include "app/package/Readiness.h"
#include "app/package/views/NeedsPackageContent.h"
#include "app/package/views/RequirementGateModel.h"
#include "core/features/PackageContents.h"
#include "support/FakeTranscriber.h"
#include "support/QtPrinters.h"

using namespace quendal;
using namespace quendal::testing;
using Status = ReadinessPackageStatus;
using Area = FeatureArea;

namespace {

// Derives the capabilities from the same status and speech state that it hands to make(), so
// openings and texts rest on one situation. Only the ready case counts on either side: a package
// that is downloading or preparing, or speech assets that failed, count as absent here.
NeedsPackageContent notice(Area area, LearnLanguage language, const Status &status, const TranscriberState &speech)
{
    // The first argument is true for German alone, so English and fa get the same capabilities
    // whenever package and speech agree.
    const LearnCapabilities available = PackageContents::capabilities(
        language == LearnLanguage::de, status.is(Status::Case::ready), speech.is(TranscriberState::Case::ready));
    return NeedsPackageContent::make(area, available, status, speech, language);
}

} // namespace

// Runs each row against all of kAllFeatureAreas, so a row checks the closed areas as well as the
// open ones. An area left out of a row's list is expected to be closed, and one newly added to
// kAllFeatureAreas fails here if it opens in a row that does not list it.
TEST(RequirementGateTest, WhichAreasOpenForGermanAndEnglishLearners)
{
    struct Case {
        LearnLanguage language;
        bool packageReady;
        bool speechReady;
        std::vector<Area> opening;
    };
    // German without package or speech opens two areas, and ready speech adds exactly free speech
    // and spelling. English starts from none, gains the same two with speech, and with the package
    // alone opens a list that leaves those two out.
    const std::vector<Case> cases{
        {LearnLanguage::de, false, false, {Area::placement, Area::words}},
        {LearnLanguage::de, false, true, {Area::placement, Area::words, Area::freeSpeech, Area::spelling}},
        {LearnLanguage::en, false, false, {}},
        {LearnLanguage::en, false, true, {Area::freeSpeech, Area::spelling}},
        {LearnLanguage::en, true, false,
         {Area::lesson, Area::unit, Area::review, Area::grammar, Area::dialog, Area::listening, Area::reading,
          Area::placement, Area::road, Area::race, Area::games, Area::speak, Area::words}},
    };
    for (const Case &c : cases) {
        const Status status = c.packageReady ? Status::ready() : Status::missing(1000);
        const TranscriberState speech = c.speechReady ? TranscriberState::ready() : TranscriberState::needsDownload();
        for (const Area area : kAllFeatureAreas) {
            const bool expected = std::find(c.opening.begin(), c.opening.end(), area) != c.opening.end();
            EXPECT_EQ(notice(area, c.language, status, speech).opens, expected)
                << c.language.rawValue().toStdString() << " package " << c.packageReady << " speech " << c.speechReady
                << " " << rawValue(area);
        }
    }
}

// An English learner whose speech assets are still to download has nothing open under these
// statuses, so each row yields a notice. While the package is missing or its state unknown, the
// title is worded for the area; in the other cases listed the package status sets it.
TEST(RequirementGateTest, TheNoticeTitleAndSymbolFollowTheStatus)
{
    struct Case {
        Area area;
        Status status;
        QString title, symbol, color;
    };
    // Symbol and color come from the status even where the title comes from the area: the unit row
    // with an unknown status keeps its own title but gets the hourglass. The three failures share
    // symbol and color and differ in the title, by the problem they carry.
    const std::vector<Case> cases{
        {Area::lesson, Status::missing(1), "Lessons need the language package", "arrow.down.circle", "accent"},
        {Area::unit, Status::unknown(), "Units need the language package", "hourglass", "inkTertiary"},
        {Area::review, Status::missing(1), "The review needs the language package", "arrow.down.circle", "accent"},
        {Area::grammar, Status::missing(1), "Grammar cards need the language package", "arrow.down.circle", "accent"},
        {Area::dialog, Status::missing(1), "Dialogs need the language package", "arrow.down.circle", "accent"},
        {Area::listening, Status::missing(1), "Listening needs the language package", "arrow.down.circle", "accent"},
        {Area::reading, Status::missing(1), "Reading needs the language package", "arrow.down.circle", "accent"},
        {Area::placement, Status::missing(1), "The level test needs the language package", "arrow.down.circle", "accent"},
        {Area::road, Status::missing(1), "This needs the language package", "arrow.down.circle", "accent"},
        {Area::race, Status::missing(1), "Races need the language package", "arrow.down.circle", "accent"},
        {Area::games, Status::missing(1), "Games need the language package", "arrow.down.circle", "accent"},
        {Area::speak, Status::missing(1), "This needs the language package", "arrow.down.circle", "accent"},
        {Area::words, Status::missing(1), "This needs the language package", "arrow.down.circle", "accent"},
        {Area::lesson, Status::waitingForWiFi(1), "The language package is waiting for Wi-Fi", "wifi", "accent"},
        {Area::lesson, Status::downloading(1, 2), "The language package is downloading", "arrow.down.circle", "accent"},
        {Area::lesson, Status::failed(PackageProblem::damaged(), true), "Download interrupted", "exclamationmark.triangle.fill", "warning"},
        {Area::unit, Status::failed(PackageProblem::noContent(), false), "No lessons for this language yet", "exclamationmark.triangle.fill", "warning"},
        // The device is online; the host takes no connection.
        {Area::lesson, Status::failed(PackageProblem::unreachable(), true), "Server not reachable", "exclamationmark.triangle.fill", "warning"},
        {Area::lesson, Status::preparing(), "Almost done", "gearshape", "accent"},
        {Area::lesson, Status::offline(), "No connection", "wifi.slash", "warning"},
        // Without the speech assets and without the package: the package brings them.
        {Area::freeSpeech, Status::missing(1), "This needs the language package", "arrow.down.circle", "accent"},
    };
    for (const Case &c : cases) {
        const NeedsPackageContent n = notice(c.area, LearnLanguage::en, c.status, TranscriberState::needsDownload());
        SCOPED_TRACE(std::string(rawValue(c.area)) + " " + c.status.text().toStdString());
        EXPECT_FALSE(n.opens);
        // Holds for the freeSpeech row too, where package and speech assets are both absent: the
        // package notice takes precedence.
        EXPECT_FALSE(n.forSpeech);
        EXPECT_EQ(n.title, c.title);
        EXPECT_EQ(n.symbol, c.symbol);
        EXPECT_EQ(n.symbolColor, c.color);
        EXPECT_EQ(n.identifier, "gate." + QString::fromStdString(std::string(rawValue(c.area))));
    }
}

// The counterpart to the last row above: with the package ready, the transcriber's state alone
// picks symbol and color, while the title stays the same across the states listed here.
TEST(RequirementGateTest, WithOnlyTheSpeechAssetsMissingTheNoticeSpeaksOfSpeechRecognition)
{
    // The package is ready: no "needs the language package" beside a green check.
    struct Case {
        TranscriberState speech;
        QString symbol, color;
    };
    const std::vector<Case> cases{
        {TranscriberState::needsDownload(), "waveform", "accent"},
        {TranscriberState::downloading(0.4), "arrow.down.circle", "accent"},
        {TranscriberState::failed("no room"), "exclamationmark.triangle.fill", "warning"},
        {TranscriberState::unknown(), "hourglass", "inkTertiary"},
        {TranscriberState::unsupported(), "xmark.circle", "inkTertiary"},
    };
    const QString german = LearnLanguage(LearnLanguage::de).displayName();
    for (const Case &c : cases)
        for (const Area area : {Area::freeSpeech, Area::spelling}) {
            const NeedsPackageContent n = notice(area, LearnLanguage::de, Status::ready(), c.speech);
            SCOPED_TRACE(std::string(rawValue(area)) + " " + c.symbol.toStdString());
            EXPECT_FALSE(n.opens);
            EXPECT_TRUE(n.forSpeech);
            EXPECT_EQ(n.title, "This needs " + german + " speech recognition");
            EXPECT_NE(n.symbol, "checkmark.circle.fill");
            EXPECT_EQ(n.symbol, c.symbol);
            EXPECT_EQ(n.symbolColor, c.color);
        }
    // The other areas open meanwhile.
    EXPECT_TRUE(notice(Area::speak, LearnLanguage::de, Status::ready(), TranscriberState::needsDownload()).opens);
    EXPECT_TRUE(notice(Area::lesson, LearnLanguage::de, Status::ready(), TranscriberState::needsDownload()).opens);
}

// The hint names what a German learner can do without the package, in line with the words area
// being open in the first table. English and fa have no area open at that point, so their hint
// stays empty under the statuses tried, and preparing drops it for German too.
TEST(RequirementGateTest, TheHintIsForGermanLearnersOutsidePreparation)
{
    const QString hint = "Until then: look up words and speak your own words.";
    const TranscriberState speech = TranscriberState::needsDownload();
    EXPECT_EQ(notice(Area::lesson, LearnLanguage::de, Status::missing(1), speech).hint, hint);
    EXPECT_EQ(notice(Area::lesson, LearnLanguage::de, Status::offline(), speech).hint, hint);
    EXPECT_EQ(notice(Area::lesson, LearnLanguage::de, Status::preparing(), speech).hint, "");
    for (const LearnLanguage language : {LearnLanguage::en, LearnLanguage::fa})
        for (const Status &status : {Status::missing(1), Status::downloading(1, 2), Status::unknown()})
            EXPECT_EQ(notice(Area::lesson, language, status, speech).hint, "");
}

namespace {

class RequirementGateModelTest : public ModelStoreFixture {
protected:
    FakeTranscriber speech;
};

} // namespace

// A gate without a Readiness has nothing to judge by and lets the screen through. The identifier
// is built from the area alone, so it is there even when nothing is drawn.
TEST_F(RequirementGateModelTest, WithoutAReadinessTheScreenOpensAndTheNoticeDrawsNothing)
{
    RequirementGateModel gate;
    gate.setArea("lesson");
    EXPECT_TRUE(gate.opens());
    EXPECT_FALSE(gate.drawn());
    EXPECT_EQ(gate.identifier(), "gate.lesson");
}

// Drives two gates from one Readiness by changing the store and the transcriber in turn. The test
// does not tell the gates about it: they must pick up each change by themselves.
TEST_F(RequirementGateModelTest, TheScreenOpensByItselfWhenThePackageAndTheSpeechAssetsArrive)
{
    auto store = makeStore(LearnLanguage::en);
    store->setState(ModelStore::State::needsDownload(1000));
    // Built after the store and before the gates, so it is destroyed before the store it was given
    // and after the gates that were handed its address.
    Readiness readiness(*store, network, speech, LearnLanguage::en);
    RequirementGateModel lesson;
    lesson.setReadiness(&readiness);
    lesson.setArea("lesson");
    RequirementGateModel spelling;
    spelling.setReadiness(&readiness);
    spelling.setArea("spelling");
    EXPECT_FALSE(lesson.opens());
    EXPECT_TRUE(lesson.drawn());
    EXPECT_EQ(lesson.title(), "Lessons need the language package");

    int opened = 0;
    // Reads opens() while the signal is being delivered. A gate that announced the change before
    // updating its answer would leave the count at 0.
    QObject::connect(&lesson, &RequirementGateModel::changed, [&] { opened += lesson.opens() ? 1 : 0; });
    store->setState(ModelStore::State::downloading(10, 1000));
    EXPECT_EQ(lesson.title(), "The language package is downloading");
    // The package arrives with English's lessons.
    ASSERT_TRUE(env.writeFile("Models/en/vocab.json", "{}"));
    // The vocabulary file is written before this, so it is already in place when anything reacting
    // to the ready state looks for it.
    store->setState(ModelStore::State::ready());
    EXPECT_TRUE(lesson.opens());
    EXPECT_GE(opened, 1);

    speech.setState(TranscriberState::needsDownload());
    EXPECT_FALSE(spelling.opens());
    EXPECT_TRUE(spelling.forSpeech());
    speech.setState(TranscriberState::ready());
    EXPECT_TRUE(spelling.opens());

    // An area this build does not know is not held back.
    RequirementGateModel unknown;
    // With a Readiness set, the opening comes from the unknown area name and not from the missing
    // Readiness tested above.
    unknown.setReadiness(&readiness);
    unknown.setArea("karaoke");
    EXPECT_TRUE(unknown.opens());
    EXPECT_FALSE(unknown.drawn());
}
