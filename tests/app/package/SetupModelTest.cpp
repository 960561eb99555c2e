// The setup block: the speech-recognition part's texts by the transcriber's state, and the work
// done when the block is shown (the package check let finish, the speech assets installed).
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ModelStoreTestSupport.h"
#include "app/package/Readiness.h"
#include "app/package/views/SetupModel.h"
#include "app/package/views/SpeechAssetContent.h"
#include "app/package/views/SpeechAssetModel.h"
#include "support/FakeTranscriber.h"
#include "support/QtPrinters.h"

using namespace quendal;
using namespace quendal::testing;
using State = ModelStore::State;

// The name passed in lands in the title and in the lines that mention the language, and a
// failure's own reason is appended to its line. A ready transcriber has no row; the setup test
// below expects the part to disappear then.
TEST(SpeechAssetContentTest, EveryTranscriberStateHasItsLineAndAction)
{
    struct Case {
        TranscriberState state;
        QString symbol, line, lineColor, action;
        bool progress;
    };
    const std::vector<Case> cases{
        {TranscriberState::downloading(0.25), "waveform", "Downloading …", "inkSecondary", "", true},
        {TranscriberState::failed("The lexicon could not be read."), "waveform",
         "Download failed: The lexicon could not be read.", "warning", "Retry", false},
        {TranscriberState::unknown(), "waveform", "Checking …", "inkSecondary", "", false},
        {TranscriberState::needsDownload(), "waveform",
         "On-device speech recognition for German comes with the language package. Needed for Free Speech and Spelling.",
         "inkSecondary", "Download now", false},
        {TranscriberState::unsupported(), "xmark.circle",
         "There is no on-device speech recognition for German. The pronunciation check works without it; only Free "
         "Speech and Spelling are missing.",
         "inkSecondary", "", false},
    };
    for (const Case &c : cases) {
        const SpeechAssetContent content = SpeechAssetContent::make(c.state, "German");
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(content.title, "German speech recognition");
        EXPECT_EQ(content.symbol, c.symbol);
        // The same in all these states: a failure is colored in its line, not in its symbol.
        EXPECT_EQ(content.symbolColor, "inkTertiary");
        EXPECT_EQ(content.line, c.line);
        EXPECT_EQ(content.lineColor, c.lineColor);
        EXPECT_EQ(content.action, c.action);
        EXPECT_EQ(content.showsProgress, c.progress);
    }
    // The fraction is passed through unscaled, 0.25 and not 25.
    EXPECT_DOUBLE_EQ(SpeechAssetContent::make(TranscriberState::downloading(0.25), "German").progress, 0.25);
    // From the application's own build the assets are copied in.
    EXPECT_EQ(SpeechAssetContent::make(TranscriberState::downloading(0.25), "German", true).line, "Installing …");
}

namespace {

// Installs the assets in steps the test drives: downloading at once, ready or failed on finish().
class InstallingTranscriber final : public Transcriber {
public:
    TranscriberState state() const override { return m_state; }
    // Completes within the call: the state moves to refreshedState first, then done runs, so the
    // caller already sees the result.
    void refreshStatus(Done done) override
    {
        ++refreshes;
        set(refreshedState);
        if (done)
            done();
    }
    void downloadAssets(Done done) override
    {
        ++installs;
        // Stored before the state changes, because set() emits at once and a listener may call
        // finish() from there. A second call replaces a callback still held.
        m_done = std::move(done);
        set(TranscriberState::downloading(0.3));
    }
    void finish(const TranscriberState &end)
    {
        set(end);
        // The exchange empties m_done before the call, so the callback runs once and may itself
        // start a new download whose callback is kept.
        if (m_done)
            std::exchange(m_done, {})();
    }
    void set(const TranscriberState &s)
    {
        // An equal state emits nothing, so listeners hear real changes only. The assignment comes
        // before the signal for those that read the state back.
        if (s == m_state)
            return;
        m_state = s;
        emit stateChanged();
    }

    // What the next refresh reports. The default leads to an installation; a test that wants
    // another outcome sets this before appear().
    TranscriberState refreshedState = TranscriberState::needsDownload();
    int refreshes = 0;
    int installs = 0;

private:
    TranscriberState m_state = TranscriberState::unknown();
    Done m_done;
};

class SetupModelTest : public ModelStoreFixture {
protected:
    void SetUp() override
    {
        ModelStoreFixture::SetUp();
        // One file of four bytes, which is where needsDownload(4) in the tests comes from.
        hostPackage(host, {{"a.bin", PackageHost::Response::ok("aaaa")}});
    }

    InstallingTranscriber speech;
};

} // namespace

// Follows the order check, refresh, install. appear() reports done when the installation ends,
// even when it fails, and the retry then goes through the part rather than the block.
TEST_F(SetupModelTest, ShowingTheBlockWaitsForTheCheckThenInstallsMissingSpeechAssets)
{
    auto store = makeStore();
    ASSERT_TRUE(store->state().is(State::Case::checking));
    Readiness readiness(*store, network, speech, LearnLanguage::de);
    SetupModel setup;
    setup.setReadiness(&readiness);
    SpeechAssetModel part;
    part.setReadiness(&readiness);
    EXPECT_TRUE(setup.showsSpeech());

    bool done = false;
    setup.appear([&] { done = true; });
    // The check finishes asynchronously, so the test waits for the installation to begin before it
    // looks at anything else.
    ASSERT_TRUE(waitUntil([&] { return speech.installs == 1; }));
    EXPECT_EQ(store->state(), State::needsDownload(4)); // the check ended first
    EXPECT_EQ(speech.refreshes, 1);
    EXPECT_EQ(part.line(), "Downloading …");
    EXPECT_TRUE(part.showsProgress());
    EXPECT_FALSE(done); // the block's work waits for the installation

    speech.finish(TranscriberState::failed("Not enough space."));
    EXPECT_TRUE(done);
    EXPECT_EQ(part.line(), "Download failed: Not enough space.");
    EXPECT_EQ(part.action(), "Retry");
    part.download();
    EXPECT_EQ(speech.installs, 2);
    speech.finish(TranscriberState::ready());
    EXPECT_FALSE(setup.showsSpeech()); // the part goes once the assets are there
    EXPECT_FALSE(part.needed());
}

// The wait for the check must not depend on the speech part: the store has left checking when done
// runs, while the transcriber is neither refreshed nor asked to install.
TEST_F(SetupModelTest, PackageOnlyLeavesTheSpeechPartOutButStillWaitsForTheCheck)
{
    auto store = makeStore();
    Readiness readiness(*store, network, speech, LearnLanguage::de);
    SetupModel setup;
    setup.setReadiness(&readiness);
    setup.setPackageOnly(true);
    EXPECT_FALSE(setup.showsSpeech());
    bool done = false;
    setup.appear([&] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(store->state(), State::needsDownload(4));
    EXPECT_EQ(speech.refreshes, 0);
    EXPECT_EQ(speech.installs, 0);
}

TEST_F(SetupModelTest, UnsupportedOrKnownStatesInstallNothing)
{
    auto store = makeStore();
    // With the check already over, appear() has nothing to wait for and this transcriber answers a
    // refresh at once, so done is expected without waitUntil.
    checkAndWait(*store);
    Readiness readiness(*store, network, speech, LearnLanguage::de);
    SetupModel setup;
    setup.setReadiness(&readiness);
    SpeechAssetModel part;
    part.setReadiness(&readiness);
    speech.refreshedState = TranscriberState::unsupported();
    bool done = false;
    setup.appear([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(speech.installs, 0);
    // The transcriber becomes unsupported only through a refresh made after refreshedState was
    // set, so this symbol also shows that appear() asked for one.
    EXPECT_EQ(part.symbol(), "xmark.circle");
    EXPECT_EQ(part.action(), "");
    // Unlike ready, unsupported keeps the part visible, so its explanation can be read.
    EXPECT_TRUE(setup.showsSpeech());

    // Without a readiness the block only has its introduction to show.
    SetupModel alone;
    alone.setIntro(true);
    done = false;
    alone.appear([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_FALSE(alone.showsSpeech());
    EXPECT_EQ(SetupModel::introText(), "Quendal needs one download: the pronunciation check and all voices. It starts by "
                                       "itself, continues while the app is open and resumes at the next start.");
}
