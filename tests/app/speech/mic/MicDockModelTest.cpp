// The microphone dock's decisions: the status line and its colour in every state of the check,
// the caller's note only while the check rests, the failure rule with and without a package
// store, and the capture-mode chip with its one call after each change.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/foundation/settings/AppSettings.h"
#include "app/package/ModelStore.h"
#include "app/speech/mic/MicDockModel.h"
#include "tests/app/speech/mic/MicTestSupport.h"

using namespace quendal;
using namespace quendal::testing;
using State = SpeakCheckState;

namespace {

struct MicDockModelTest : ::testing::Test {
    // The dock only points at the fixture's check, so a test changes what the dock shows by
    // setting the state on `mic.check`.
    MicDockModelTest() { dock.setCheck(&mic.check); }

    QString textIn(State state)
    {
        mic.check.setState(state);
        return dock.statusText();
    }

    MicTestEnvironment mic;
    // Takes its settings object from `mic`, so it must be declared after it; it is also destroyed
    // first.
    MicDockModel dock{mic.speech};
};

} // namespace

TEST_F(MicDockModelTest, StatusLineAndColourFollowTheCheckAndTheMode)
{
    struct Case {
        State state;
        bool autoListen;
        const char *text;
        const char *tone;
    };
    // Idle, done, nothingHeard and holdHint share the resting line, whose words depend on the
    // mode. Listening also has a text for each mode.
    const Case cases[] = {
        {State::idle, true, "Tap the microphone and speak", "inkSecondary"},
        {State::idle, false, "Hold the microphone while you speak", "inkSecondary"},
        {State::done, true, "Tap the microphone and speak", "inkSecondary"},
        {State::nothingHeard, false, "Hold the microphone while you speak", "inkSecondary"},
        {State::holdHint, false, "Hold the microphone while you speak", "inkSecondary"},
        {State::preparing, true, "The pronunciation check is loading …", "inkSecondary"},
        {State::assessing, false, "Checking …", "accent"},
        {State::listening, true, "Listening … speak now", "danger"},
        {State::listening, false, "Speak – release when done", "danger"},
        {State::noModel, true, "Pronunciation check not set up yet", "warning"},
        {State::micDenied, true, "Microphone is off", "warning"},
        {State::micFailed, false, "The microphone does not start", "warning"},
        {State::checkFailed, true, "The check did not work", "warning"},
    };
    for (const Case &c : cases) {
        mic.speech.setAutoListen(c.autoListen);
        mic.check.setState(c.state);
        // The expected texts hold "…" and "–", which need decoding as UTF-8; the tone names are
        // plain ASCII, so Latin-1 is enough.
        EXPECT_EQ(dock.statusText(), QString::fromUtf8(c.text)) << rawValue(c.state).toStdString();
        EXPECT_EQ(dock.statusTone(), QLatin1String(c.tone)) << rawValue(c.state).toStdString();
    }
}

TEST_F(MicDockModelTest, TheNoteShowsOnlyWhileTheCheckRests)
{
    dock.setNote(QStringLiteral("Say it once more"));
    // These are the four states that otherwise show the tap or hold instruction, which the note
    // replaces.
    for (State state : {State::idle, State::done, State::nothingHeard, State::holdHint})
        EXPECT_EQ(textIn(state), QStringLiteral("Say it once more")) << rawValue(state).toStdString();
    // In the other seven the line reports work in progress or a failure, which a note must not
    // hide.
    for (State state : {State::preparing, State::listening, State::assessing, State::noModel, State::micDenied,
                        State::micFailed, State::checkFailed})
        EXPECT_NE(textIn(state), QStringLiteral("Say it once more")) << rawValue(state).toStdString();
}

TEST_F(MicDockModelTest, NoModelReadsTheStoreWhenThereIsOne)
{
    // Also leaves the check in noModel, which every row below relies on: only then is the store's
    // state consulted here.
    EXPECT_EQ(textIn(State::noModel), QStringLiteral("Pronunciation check not set up yet")); // no store at all
    ModelStore store(mic.env.settings(), LearnLanguage::de, ModelStore::Services{mic.env.sharedTime()});
    dock.setModels(&store);
    QSignalSpy status(&dock, &MicDockModel::statusChanged);
    struct Case {
        ModelStoreState storeState;
        const char *text;
    };
    // Downloading, compiling and checking mean the package is on its way. NeedsDownload and ready
    // give the plain line, the latter because a finished store with no model in the check has
    // nothing left to wait for.
    const Case cases[] = {
        {ModelStoreState::downloading(1, 9), "The language package is still loading"},
        {ModelStoreState::compiling(), "The language package is still loading"},
        {ModelStoreState::needsDownload(5), "Pronunciation check not set up yet"},
        {ModelStoreState::checking(), "The language package is still loading"},
        {ModelStoreState::ready(), "Pronunciation check not set up yet"},
    };
    for (const Case &c : cases) {
        store.setState(c.storeState);
        EXPECT_EQ(dock.statusText(), QString::fromUtf8(c.text)) << c.storeState.text().toStdString();
    }
    // A lower bound, one for each of the five rows, so that an extra notification for one change
    // does not fail the test.
    EXPECT_GE(status.count(), 5) << "a change of the store redraws the line";
}

TEST_F(MicDockModelTest, TheChipInvertsTheSharedSettingAndCallsOnceAfterEachChange)
{
    QSignalSpy changes(&dock, &MicDockModel::modeChange);
    EXPECT_TRUE(dock.autoListen()) << "automatic when the setting is absent";
    // Reading the default must not write it: the key stays absent until the first toggle.
    EXPECT_FALSE(mic.env.settings().contains(QStringLiteral("roadAutoListen")));
    EXPECT_EQ(changes.count(), 0) << "not called when the dock is first shown";

    dock.toggleMode();
    EXPECT_EQ(mic.env.settings().value(QStringLiteral("roadAutoListen")), QVariant(false));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(dock.statusText(), QStringLiteral("Hold the microphone while you speak"));
    // The chip names the mode now in force, not the one a tap would bring.
    EXPECT_EQ(dock.chipTitle(), QStringLiteral("Hold"));
    EXPECT_EQ(dock.chipSymbol(), QStringLiteral("hand.tap.fill"));
    EXPECT_EQ(dock.chipAccessibleName(), QStringLiteral("Microphone: hold to speak"));

    dock.toggleMode();
    // Toggling back stores true explicitly instead of removing the key.
    EXPECT_EQ(mic.env.settings().value(QStringLiteral("roadAutoListen")), QVariant(true));
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(dock.statusText(), QStringLiteral("Tap the microphone and speak"));
    EXPECT_EQ(dock.chipTitle(), QStringLiteral("Automatic"));
    EXPECT_EQ(dock.chipSymbol(), QStringLiteral("waveform.badge.mic"));

    // Another screen's change of the same setting reaches this dock too.
    MicDockModel other{mic.speech};
    // The third toggle, made through another dock, takes the shared setting from true to false;
    // this dock must announce it through its own signal.
    other.toggleMode();
    EXPECT_EQ(changes.count(), 3);
    EXPECT_FALSE(dock.autoListen());
}

TEST_F(MicDockModelTest, TheChipCannotBeTappedWhileTheCheckAssesses)
{
    QSignalSpy changes(&dock, &MicDockModel::modeChange);
    mic.check.setState(State::assessing);
    EXPECT_TRUE(dock.assessing());
    // Called directly, so the refusal has to lie in the model itself and not just in a disabled
    // button.
    dock.toggleMode();
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(dock.autoListen());
}

TEST_F(MicDockModelTest, AGoneCheckReadsAsIdle)
{
    {
        ShownCheck other(mic.env.sharedTime(), mic.worker);
        // Replaces the fixture's check. That one was never set to listening, so the danger tone
        // below proves that the dock follows the new one.
        dock.setCheck(&other);
        other.setState(State::listening);
        EXPECT_EQ(dock.statusTone(), QLatin1String("danger"));
    }
    // The check was destroyed at the end of the block while still listening; the dock must neither
    // keep that last state nor read the gone object.
    EXPECT_EQ(dock.state(), State::idle);
    EXPECT_EQ(dock.statusText(), QStringLiteral("Tap the microphone and speak"));
}
