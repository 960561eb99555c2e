// The speaking turn's model runs: a take's assessment, a run for given phones and a run for a
// text the screen scores share one wait for a model still loading and one retry on the model
// reloaded for the processor alone, and a run beside a capture leaves the capture's state alone.
#include <functional>
#include <memory>
#include <optional>

#include <QSignalSpy>
#include <gtest/gtest.h>

#include "tests/app/speech/TurnRig.h"
#include "tests/support/QtPrinters.h"

using namespace quendal;
using namespace quendal::testing;
using State = SpeakCheckState;

namespace {

// The model's frames of "nass" spoken clearly, for the runs for given phones.
void sayNass(Rig &rig) { rig.models.loadedModel = std::make_shared<ScriptedModel>(frames("0055111222000")); }

// A take of "nass" long and loud enough for the rig's gate.
std::vector<float> take() { return std::vector<float>(16000, amplitude(kSpeech)); }

enum class RunKind { take, phones, text };

// Starts one run of `kind` on the rig's turn; `answered` gets whether a result came.
void start(Rig &rig, RunKind kind, std::optional<bool> &answered)
{
    const auto got = [&answered](bool value) { answered = value; };
    switch (kind) {
    case RunKind::take:
        rig.check->assess(take(), QStringLiteral("nass"), std::nullopt, rig.models,
                          [got](std::optional<SpeakOutcome> o) { got(o.has_value()); });
        return;
    case RunKind::phones:
        rig.check->assessPhones(take(), {"n", "a", "s"}, rig.models,
                                [got](std::optional<SpeakingTurn::Phones> p) { got(p && p->size() == 3); });
        return;
    case RunKind::text:
        rig.check->assessText(take(), QStringLiteral("nass"), rig.models,
                              [got](std::optional<PronunciationAssessor::Assessment> a) { got(a && a->words.size() == 1); });
        return;
    }
}

bool settled(Rig &rig, const std::optional<bool> &answered)
{
    return QTest::qWaitFor(
        [&] {
            rig.worker.drain();
            return answered.has_value();
        },
        10000);
}

struct RunCase {
    const char *name;
    RunKind kind;
};
const RunCase kRuns[] = {{"a take's assessment", RunKind::take},
                         {"given phones", RunKind::phones},
                         {"a text the screen scores", RunKind::text}};

TEST(SpeakingTurnModelRunTest, EveryRunWaitsForAModelStillLoadingAndTellsWhenNoneCame)
{
    for (const RunCase &c : kRuns) {
        SCOPED_TRACE(c.name);
        {
            // The model arrives 1 s in: the look after it runs the model.
            Rig rig;
            sayNass(rig);
            const auto model = rig.models.loadedModel;
            rig.models.loadedModel.reset();
            rig.models.storeState = ModelStoreState::compiling();
            std::optional<bool> answered;
            start(rig, c.kind, answered);
            EXPECT_EQ(rig.check->state(), State::preparing);
            rig.advance(1.0);
            EXPECT_FALSE(answered);
            rig.models.loadedModel = model;
            rig.models.storeState = ModelStoreState::ready();
            rig.advance(0.2);
            ASSERT_TRUE(settled(rig, answered));
            EXPECT_TRUE(*answered);
            EXPECT_NE(rig.check->state(), State::noModel);
        }
        {
            // None comes: noModel after 30 s, its one line, and no model run.
            Rig rig;
            rig.models.loadedModel.reset();
            rig.models.storeState = ModelStoreState::compiling();
            std::optional<bool> answered;
            start(rig, c.kind, answered);
            rig.advance(29.9);
            EXPECT_FALSE(answered);
            EXPECT_EQ(rig.check->state(), State::preparing);
            rig.advance(0.1);
            ASSERT_TRUE(answered);
            EXPECT_FALSE(*answered);
            EXPECT_EQ(rig.check->state(), State::noModel);
            EXPECT_EQ(rig.lines("check").filter(QStringLiteral("W check: no model")).size(), 1);
            EXPECT_TRUE(rig.assessments.seen().empty());
        }
    }
}

TEST(SpeakingTurnModelRunTest, AFailedTextRunIsTriedOnceMoreOnTheProcessorAloneThenCheckFailed)
{
    struct Case {
        const char *name;
        int failures;
        bool assessed;
        State state;
    };
    const Case cases[] = {
        {"the retry succeeds", 1, true, State::done},
        {"the retry fails too", 2, false, State::checkFailed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        for (int i = 0; i < c.failures; ++i)
            rig.assessments.failures.push_back("model broke " + std::to_string(i));
        std::optional<bool> answered;
        start(rig, RunKind::text, answered);
        ASSERT_TRUE(settled(rig, answered));
        EXPECT_EQ(*answered, c.assessed);
        EXPECT_EQ(rig.assessments.seen(), (std::vector<std::string>{"nass", "nass"}));
        EXPECT_EQ(rig.models.reloads, 1);
        EXPECT_TRUE(rig.models.cpuOnly);
        EXPECT_EQ(rig.check->state(), c.state);
        EXPECT_EQ(rig.check->runError(), c.assessed ? QString() : QStringLiteral("model broke 1"));
        EXPECT_EQ(rig.lines("check").filter(QStringLiteral("E check: ")).size(), c.assessed ? 0 : 1);
    }
}

TEST(SpeakingTurnModelRunTest, ARunBesideACaptureLeavesItsStateTakeAndQualityAlone)
{
    Rig rig;
    sayNass(rig);
    // A take judged first, then a hold under way: listening, its take not yet cut.
    std::optional<bool> judged;
    start(rig, RunKind::take, judged);
    ASSERT_TRUE(settled(rig, judged));
    ASSERT_TRUE(rig.warmed());
    rig.startHold();
    rig.feed(kSpeech, 0.3);
    ASSERT_EQ(rig.check->state(), State::listening);
    const std::optional<RecordingQuality> quality = rig.check->quality();
    const bool hadTake = rig.check->take().has_value();
    QSignalSpy stateChanges(rig.check.get(), &SpeakingTurn::stateChanged);

    const auto beside = [&](bool expectPhones) {
        std::optional<bool> answered;
        rig.check->assessPhones(
            take(), {"n", "a", "s"}, rig.models, [&](std::optional<SpeakingTurn::Phones> p) { answered = p.has_value(); },
            SpeakingTurn::RunState::leftAlone);
        ASSERT_TRUE(settled(rig, answered));
        EXPECT_EQ(*answered, expectPhones);
        EXPECT_EQ(rig.check->state(), State::listening);
        EXPECT_EQ(rig.check->quality(), quality);
        EXPECT_EQ(rig.check->take().has_value(), hadTake);
        EXPECT_TRUE(rig.check->runError().isEmpty());
        EXPECT_EQ(stateChanges.count(), 0);
    };
    {
        SCOPED_TRACE("a run that succeeds");
        beside(true);
    }
    {
        SCOPED_TRACE("a run that fails also on the processor alone: no checkFailed");
        const auto model = std::make_shared<ScriptedModel>(frames("0"));
        model->failure = "model broke";
        rig.models.loadedModel = model;
        beside(false);
        EXPECT_EQ(rig.models.reloads, 1);
        EXPECT_EQ(model->received().size(), 2u);
    }
    {
        SCOPED_TRACE("no model: none at once, without the capture's wait or noModel");
        rig.models.loadedModel.reset();
        rig.models.storeState = ModelStoreState::compiling();
        beside(false);
    }

    // The capture goes on as if nothing ran beside it.
    rig.feed(kSpeech, 0.5);
    rig.models.load();
    rig.endHold();
    ASSERT_TRUE(rig.waitForAnswer());
    EXPECT_TRUE(*rig.answer);
    EXPECT_EQ(rig.check->state(), State::done);
}

} // namespace
