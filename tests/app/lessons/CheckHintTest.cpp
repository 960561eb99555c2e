// The hint under a speaking step: the hold hint, the loading line, the error card of each
// failure state, nothing for the others; and how the three look.
#include <gtest/gtest.h>

#include <QQuickItem>

#include "app/lessons/CheckHintModel.h"
#include "app/package/model/ModelWorker.h"
#include "tests/app/speech/FakeSpeechModels.h"
#include "tests/support/FakeAudioInput.h"
#include "tests/support/OffscreenView.h"
#include "tests/support/TempAppEnvironment.h"

using namespace quendal;
using namespace quendal::testing;
using State = SpeakCheckState;

// The states are set directly on the check, so no audio has to be captured. One hint serves all
// the rows, which also tests that old content is cleared: after preparing, the step to micDenied
// must empty the text again, and each row without an area must leave the error invalid.
TEST(CheckHintTest, EachStateGetsItsHintItsErrorCardOrNothing)
{
    TempAppEnvironment env;
    FakeSpeechModels models;
    SpeakCheck check(SpeakCheck::Services{env.sharedTime(), env.sharedTime(), ModelWorker::queue(), {},
                                          std::make_shared<FakeAudioInput>()});
    CheckHintModel hint;
    hint.setCheck(&check);
    hint.setModels(&models);
    struct Example {
        State state;
        CheckHintModel::Kind kind;
        QString text;
        // Empty where no error card is expected.
        std::optional<ErrorArea> area;
    };
    const Example examples[] = {
        {State::idle, CheckHintModel::Kind::None, {}, std::nullopt},
        {State::listening, CheckHintModel::Kind::None, {}, std::nullopt},
        {State::done, CheckHintModel::Kind::None, {}, std::nullopt},
        {State::nothingHeard, CheckHintModel::Kind::None, {}, std::nullopt},
        {State::holdHint, CheckHintModel::Kind::HoldHint, CheckHintModel::holdHintText(), std::nullopt},
        {State::preparing, CheckHintModel::Kind::Preparing, CheckHintModel::preparingText(), std::nullopt},
        {State::micDenied, CheckHintModel::Kind::Error, {}, ErrorArea::microphone},
        {State::micFailed, CheckHintModel::Kind::Error, {}, ErrorArea::microphone},
        {State::checkFailed, CheckHintModel::Kind::Error, {}, ErrorArea::check},
        {State::noModel, CheckHintModel::Kind::Error, {}, ErrorArea::package},
    };
    for (const Example &e : examples) {
        check.setState(e.state);
        EXPECT_EQ(hint.kind(), e.kind) << rawValue(e.state).toStdString();
        EXPECT_EQ(hint.text(), e.text) << rawValue(e.state).toStdString();
        EXPECT_EQ(hint.error().isValid(), e.area.has_value()) << rawValue(e.state).toStdString();
        // Only rows with an area look inside the error; reading an empty optional would be
        // undefined behaviour.
        if (e.area) {
            EXPECT_EQ(hint.error().value<AppError>().area, *e.area) << rawValue(e.state).toStdString();
        }
    }
    // The missing model reads the package: loading while it is checked.
    check.setState(State::noModel);
    EXPECT_EQ(hint.error().value<AppError>().kind, AppErrorKind::packageLoading());
    // Only the package's state changes here, the check stays in noModel. The error read next must
    // therefore follow the store as it is now: loading before this line, missing after it.
    models.storeState = ModelStoreState::needsDownload(10);
    EXPECT_EQ(hint.error().value<AppError>().kind, AppErrorKind::packageMissing());
}

TEST(CheckHintTest, DrawsTheHoldHintTheLoadingLineAndTheErrorCard)
{
    TempAppEnvironment env;
    SpeakCheck check(SpeakCheck::Services{env.sharedTime(), env.sharedTime(), ModelWorker::queue(), {},
                                          std::make_shared<FakeAudioInput>()});
    OffscreenView screen{"lessons", QSize(390, 220)};
    // One state for each of the three looks; micDenied stands for the error card.
    for (const State state : {State::holdHint, State::preparing, State::micDenied}) {
        check.setState(state);
        QQuickItem *view = screen.show("CheckHint", {{"check", QVariant::fromValue<QObject *>(&check)}});
        ASSERT_TRUE(view);
        // The height is set by hand from what the content asks for, and before the grab, so that
        // the picture holds the whole hint.
        view->setHeight(view->implicitHeight());
        EXPECT_GT(view->implicitHeight(), 10) << rawValue(state).toStdString();
        // The state is part of the name, so the three states do not share one picture name.
        const auto [light, dark] = screen.grabBoth(QStringLiteral("check-hint-") + rawValue(state));
        EXPECT_GT(OffscreenView::brightness(light), OffscreenView::brightness(dark) + 50);
        const QQuickItem *hold = screen.item("checkHint.hold");
        const QQuickItem *loading = screen.item("checkHint.loading");
        // These two items must exist in every state, shown or not; without this check a missing
        // item would crash the visibility checks below.
        ASSERT_TRUE(hold && loading);
        EXPECT_EQ(hold->isVisible(), state == State::holdHint);
        EXPECT_EQ(loading->isVisible(), state == State::preparing);
        // The error card may be absent or merely invisible when it is not wanted, so the lookup is
        // tested for null before its visibility is read. Both count as no card.
        EXPECT_EQ(screen.item("error.microphone") != nullptr && screen.item("error.microphone")->isVisible(),
                  state == State::micDenied);
    }
    check.setState(State::idle);
    QQuickItem *view = screen.show("CheckHint", {{"check", QVariant::fromValue<QObject *>(&check)}});
    ASSERT_TRUE(view);
    // With nothing to say the hint is hidden and also asks for no height, so it leaves no gap in a
    // layout that goes by implicit height.
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(view->implicitHeight(), 0);
}
