// The practice screen drawn offscreen after a take: a held take on the file-fed microphone runs
// through the real assessment pipeline on a scripted assessor, and the result stage (sound row,
// trend, drill button, word chips, playback) and the voice band with its markers are drawn.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QSignalSpy>

#include "app/foundation/stores/WordProgressStore.h"
#include "app/practice/PracticeViewModel.h"
#include "support/OffscreenView.h"
#include "tests/app/practice/AssessedPhones.h"
#include "tests/app/practice/PracticeRig.h"
#include "tests/app/speech/FakeSpeechModels.h"
#include "tests/app/practice/NoEnvironment.h"

using namespace quendal;
using namespace quendal::testing;
using Verdict = PhonemeScoring::Verdict;

namespace {

// What the screen is given for a take of "tante" assessed by a scripted run.
PracticeViewModel::Setup assessedSetup(TakeRig &rig, FakeSpeechModels &models, WordProgressStore &progress,
                                       SerialQueue &worker)
{
    PracticeViewModel::Setup setup;
    setup.session = {rig.env.sharedTime(), rig.env.sharedTime(), rig.mic, &rig.store, &rig.audio, nullptr, {}};
    setup.session.speech = &rig.speech;
    setup.models = &models;
    setup.progress = &progress;
    setup.playback = &rig.audio;
    setup.worker = &worker;
    setup.session.makeAssess = [](auto, auto, auto) -> SpeakingTurn::Assess {
        return [](const std::vector<float> &, const std::string &) {
            PronunciationAssessor::WordResult tante;
            tante.word = "tante";
            tante.phones = std::vector{sound("t", Verdict::fine, 20, 5), sound("a", Verdict::fine, 25, 5),
                                       sound("n", Verdict::flagged, 30, 5), sound("t", Verdict::uncertain, 35, 5),
                                       sound("ə", Verdict::fine, 40, 5)};
            return PronunciationAssessor::Assessment{{tante}, frames("0003331111555333444400")};
        };
    };
    setup.session.makeAssessPhones = [](auto, auto, auto) -> SpeakingTurn::AssessPhones {
        return [](const std::vector<float> &, const std::vector<std::string> &) -> SpeakingTurn::Phones {
            throw PhonemeModelError("no reference here");
        };
    };
    return setup;
}

// The practice screen of "tante" on the file-fed microphone, with its assessment's parts.
struct PracticeScreenRig {
    PracticeScreenRig(bool handsFree, const QString &workerName)
        : rig(handsFree)
        , worker{workerName}
        , progress{rig.env.stores()}
    {
        models.load();
        models.loadedLexicon = tinyLexicon();
        view = screen.show("PracticeView", withoutEnvironment({{"text", QStringLiteral("tante")}}));
        model = view ? qvariant_cast<PracticeViewModel *>(view->property("model")) : nullptr;
    }

    TakeRig rig;
    SerialQueue worker;
    FakeSpeechModels models;
    WordProgressStore progress;
    OffscreenView screen{QStringLiteral("practice")};
    QQuickItem *view = nullptr;
    PracticeViewModel *model = nullptr;
};

TEST(PracticeResultScreens, ResultStageAndBandAfterAnAssessedTake)
{
    PracticeScreenRig parts(false, QStringLiteral("test.practice.screens"));
    ASSERT_NE(parts.view, nullptr);
    ASSERT_NE(parts.model, nullptr);
    auto &[rig, worker, models, progress, screen, view, model] = parts;

    PracticeViewModel::Setup setup = assessedSetup(rig, models, progress, worker);
    model->open(std::move(setup));
    auto flush = [&] {
        for (int i = 0; i < 6; ++i) {
            worker.drain();
            settle();
        }
    };
    flush();
    EXPECT_TRUE(model->hasTemplate());
    EXPECT_TRUE(screen.item("practice.scrubHint")->isVisible());
    EXPECT_FALSE(screen.item("practice.result")->isVisible());
    screen.grabBoth("band-ready");

    model->micPressed();
    settle();
    rig.feed(kRoom, 0.3);
    rig.feed(kSpeech, 1.0);
    rig.feed(kRoom, 0.3);
    model->micReleased();
    settle();
    flush();

    ASSERT_EQ(model->stageValue(), PracticeStage::result);
    ASSERT_TRUE(model->session()->results());
    EXPECT_EQ(model->result()->content(), PracticeResultStage::Content::Panel);
    EXPECT_TRUE(screen.item("result.panel")->isVisible());
    EXPECT_TRUE(screen.item("result.soundRow")->isVisible());
    EXPECT_TRUE(screen.item("result.trend")->isVisible());
    QQuickItem *drill = screen.item("result.drill");
    ASSERT_TRUE(drill->isVisible());
    EXPECT_TRUE(drill->property("text").toString().startsWith(QStringLiteral("Practise this syllable: ")));
    EXPECT_TRUE(screen.item("result.playback")->isVisible());
    EXPECT_TRUE(screen.item("result.bandText")->isVisible());
    EXPECT_EQ(model->band()->view()->markers().size(), 5u);
    EXPECT_EQ(rig.store.recordings().front().verdict, "flagged");
    EXPECT_FALSE(model->nextArmed());

    // A tap on the band's last stretch selects the take's last sound and shows its hint card.
    model->band()->tapBand(1000);
    EXPECT_EQ(model->result()->selectedSound(), 4);
    const auto [light, dark] = screen.grabBoth("result");
    EXPECT_GT(OffscreenView::brightness(light), OffscreenView::brightness(dark) + 60);

    QSignalSpy drills(model, &PracticeViewModel::drillRequested);
    QSignalSpy hostDrills(view, SIGNAL(openDrill(QString,QVariant,int,int)));
    QMetaObject::invokeMethod(drill, "clicked");
    ASSERT_EQ(drills.count(), 1);
    EXPECT_EQ(drills[0][0].toString(), QStringLiteral("tante"));
    // The host hears of it with the syllable t a n of the take's five sounds.
    ASSERT_EQ(hostDrills.count(), 1);
    EXPECT_EQ(hostDrills[0][2].toInt(), 0);
    EXPECT_EQ(hostDrills[0][3].toInt(), 3);
    EXPECT_EQ(hostDrills[0][1].value<PhoneResults>().size(), 5u);
    model->closeDrill();

    // A quiet take: its banner instead of the panel, and still the playback.
    model->micPressed();
    settle();
    rig.feed(kRoom, 1.0);
    model->micReleased();
    flush();
    EXPECT_EQ(model->result()->content(), PracticeResultStage::Content::Quality);
    EXPECT_TRUE(screen.item("result.quality")->isVisible());
    EXPECT_FALSE(screen.item("result.panel")->isVisible());
    EXPECT_TRUE(screen.item("result.playback")->isVisible());
    screen.grabBoth("result-quality");
}

TEST(PracticeResultScreens, ListeningThatHeardNothingLeavesTheOutlineWholeAndSaysNoRelease)
{
    PracticeScreenRig parts(true, QStringLiteral("test.practice.silence"));
    ASSERT_NE(parts.view, nullptr);
    ASSERT_NE(parts.model, nullptr);
    auto &[rig, worker, models, progress, screen, view, model] = parts;
    model->open(assessedSetup(rig, models, progress, worker));
    for (int i = 0; i < 6; ++i) {
        worker.drain();
        settle();
    }
    ASSERT_TRUE(model->hasTemplate());
    const int outline = model->band()->view()->frameSlots();
    EXPECT_EQ(model->outlinePrompt(), "Tap a sound in the outline to hear it. Then tap the microphone and say the word.");

    // Listening hands-free: nothing on the screen speaks of releasing.
    model->micPressed();
    settle();
    rig.feed(kRoom, 0.5);
    ASSERT_EQ(model->stageValue(), PracticeStage::recording);
    EXPECT_FALSE(model->outlinePrompt().contains("Release")) << model->outlinePrompt().toStdString();
    EXPECT_EQ(model->micPrompt(), "Your turn! Speak; a pause ends the recording.");

    // Only room noise until listening gives up: the outline is as wide as before.
    rig.feed(kRoom, 6.5);
    rig.advance(0ms);
    ASSERT_EQ(model->stageValue(), PracticeStage::ready);
    EXPECT_TRUE(model->band()->view()->userFrames().empty());
    EXPECT_EQ(model->band()->view()->frameSlots(), outline);
    screen.grabBoth("band-after-nothing-heard");
}

} // namespace
