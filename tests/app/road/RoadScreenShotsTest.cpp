// The road's play screen drawn in each of its states, light and dark, on a phone and in
// landscape: frames under <test output>/road/ for a person to look at, every shown text whole and
// inside the window.
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>

#include "app/speech/SpeechSettings.h"
#include "support/NextFrame.h"
#include "support/OffscreenView.h"
#include "tests/app/road/RoadScreenRig.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Shows the rig's screen and draws it; the road is already where the state is.
void draw(RoadScreenRig &rig, OffscreenView &screen, const QString &name, const QString &shown)
{
    // A view that does not load says why here (making it would crash).
    QQmlComponent component(&screen.engine);
    component.setData("import Quendal\nRoadGameView {}\n", QUrl());
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    ASSERT_NE(screen.show("RoadGameView", {{"model", QVariant::fromValue<QObject *>(&rig.model)}}), nullptr);
    settle();
    // The scene draws the gates of the environment's learning language.
    ASSERT_NE(screen.item("road.scene"), nullptr);
    EXPECT_EQ(screen.item("road.scene")->property("learnLanguage").toString(), rig.environment->learnLanguageCode());
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item(shown) && screen.item(shown)->isVisible(); }, 2000))
        << shown.toStdString() << " in " << name.toStdString();
    ASSERT_TRUE(waitForFrame(screen.window));
    screen.grabBoth(name);
}

} // namespace

TEST(RoadScreenShots, EveryStateOfThePlayScreen)
{
    {
        RoadScreenRig rig(roadLevel({"tante", "nass"}));
        // The permission question stays unanswered: the road is starting.
        rig.road.mic->permission = RecordPermission::undetermined;
        rig.road.mic->permissionAnswer = std::nullopt;
        OffscreenView screen{"road"};
        draw(rig, screen, "road-starting", "road.starting");
    }
    {
        RoadScreenRig rig(roadLevel({"tante", "nass"}));
        rig.road.mic->permission = RecordPermission::denied;
        OffscreenView screen{"road"};
        draw(rig, screen, "road-mic-refused", "road.micRefused");
    }
    {
        RoadScreenRig rig(roadLevel({"tante", "nass"}));
        rig.road.speech.loadedModel.reset();
        OffscreenView screen{"road"};
        draw(rig, screen, "road-waiting", "road.waiting");
    }
    {
        RoadScreenRig rig(roadLevel({"tante", "nass"}));
        rig.words.speech.setAutoListen(false);
        rig.appearAtFirstGate();
        ASSERT_EQ(rig.phase(), RoadPhase::armed);
        OffscreenView screen{"road"};
        draw(rig, screen, "road-gate-hold", "road.hold");
        // The same gate in landscape.
        screen.resize(QSize(844, 390));
        ASSERT_TRUE(waitForFrame(screen.window));
        screen.grabAppearances("road-gate-landscape");
    }
    {
        RoadScreenRig rig(roadLevel({"tante", "nass"}));
        rig.words.speech.setAutoListen(false);
        rig.appearAtFirstGate();
        rig.sayTanteRight();
        ASSERT_EQ(rig.phase(), RoadPhase::passed);
        OffscreenView screen{"road"};
        draw(rig, screen, "road-gate-open", "road.soundRow");
        // The word strip reads the gate's card.
        ASSERT_TRUE(rig.model.showsStrip());
        const RoadWordCard card = rig.model.card();
        ASSERT_FALSE(card.translation.isEmpty());
        QQuickItem *translation = screen.item("road.strip.translation");
        ASSERT_NE(translation, nullptr);
        EXPECT_TRUE(translation->isVisible());
        EXPECT_EQ(translation->property("text").toString(), card.translation);
    }
    {
        RoadScreenRig rig(roadLevel({"tante", "nass"}));
        rig.words.speech.setAutoListen(false);
        rig.appearAtFirstGate();
        for (int note = 0; note < 2; ++note) {
            rig.road.record(0.1);
            rig.model.holdBegan();
            rig.road.record(0.6);
            rig.model.holdEnded();
            rig.road.finishWork();
            rig.advance(1.6);
            rig.road.finishWork();
        }
        ASSERT_EQ(rig.phase(), RoadPhase::decide);
        OffscreenView screen{"road"};
        draw(rig, screen, "road-decide", "road.decision");
    }
    {
        RoadScreenRig rig(roadLevel({"tante", "nass"}));
        rig.appearAtFirstGate();
        rig.model.pause();
        ASSERT_EQ(rig.phase(), RoadPhase::paused);
        OffscreenView screen{"road"};
        draw(rig, screen, "road-paused", "road.pausePanel");
    }
    {
        RoadScreenRig rig(roadLevel({"tante"}));
        rig.appearAtFirstGate();
        rig.model.moveOn();
        rig.advance(0.6 + RoadGame::driveDuration);
        ASSERT_EQ(rig.phase(), RoadPhase::finished);
        rig.advance(3.0);
        ASSERT_EQ(rig.model.shownStars(), 2);
        OffscreenView screen{"road"};
        draw(rig, screen, "road-summary", "road.summary");
    }
}
