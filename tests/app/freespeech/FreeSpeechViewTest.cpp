// The free speech screen drawn offscreen over the test rig: ready, recording, the kept and
// transcribed take with its chips (one played), the editor, the notices; light and dark, at the
// phone widths. The word flow wraps its chips as the layout says, and the Speak tab's card opens
// the screen with the stores' environment.
#include <gtest/gtest.h>

#include <QQuickItem>

#include "app/words/WordsStores.h"
#include "support/OffscreenView.h"
#include "support/ReadingSide.h"
#include "tests/app/freespeech/FreeSpeechRig.h"
#include "tests/app/words/WordsEnvironmentRig.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

struct FreeSpeechScreen {
    FreeSpeechScreen()
    {
        view = screen.show("FreeSpeechView", {{"env", QVariant::fromValue<QObject *>(&rig.environment)}});
        model = view ? view->property("model").value<FreeSpeechModel *>() : nullptr;
    }

    // Its own model stays idle: the screen makes one of its own.
    FreeSpeechRig rig;
    OffscreenView screen{QStringLiteral("freespeech")};
    QQuickItem *view = nullptr;
    FreeSpeechModel *model = nullptr;
};

} // namespace

TEST(FreeSpeechView, ATakeFromHoldingToItsPlayedWord)
{
    FreeSpeechScreen s;
    ASSERT_NE(s.model, nullptr);
    OffscreenView &screen = s.screen;
    EXPECT_TRUE(screen.shows("freeSpeech.header"));
    EXPECT_EQ(screen.item("freeSpeech.status")->property("text").toString(), "Hold to record");
    screen.grabBoth("ready");

    s.model->startRecording();
    settle();
    s.rig.devices.mic->setAudio(FakeAudioInput::floatFormat(16000, 1), spokenTake(1.6));
    s.rig.devices.mic->deliverAll(1600);
    settle();
    EXPECT_FALSE(screen.shows("freeSpeech.header"));
    EXPECT_TRUE(screen.shows("freeSpeech.liveWave"));
    screen.grabBoth("recording");

    s.model->finishRecording();
    EXPECT_TRUE(screen.shows("freeSpeech.recognising"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.model->take()->transcriber()->isTranscribing(); }, 10000));
    settle();
    EXPECT_TRUE(screen.shows("freeSpeech.transcript"));
    EXPECT_TRUE(screen.shows("freeSpeech.wave"));
    EXPECT_TRUE(screen.shows("freeSpeech.playback"));
    QQuickItem *chip = screen.item("wordflow.chip.1");
    ASSERT_NE(chip, nullptr);
    QTest::mouseClick(&screen.window, Qt::LeftButton, {},
                      chip->mapToScene(QPointF(chip->width() / 2, chip->height() / 2)).toPoint());
    settle();
    ASSERT_TRUE(s.model->selected());
    EXPECT_EQ(s.model->selected()->text, "heiße");
    screen.grabBoth("word-played");

    s.model->toggleEditing();
    settle();
    EXPECT_TRUE(screen.shows("freeSpeech.editor"));
    EXPECT_FALSE(screen.shows("freeSpeech.words"));
    EXPECT_EQ(screen.item("freeSpeech.correct")->property("text").toString(), "Done");
    screen.grabBoth("editing");
}

TEST(FreeSpeechView, TheRecognitionNotices)
{
    FreeSpeechScreen s;
    ASSERT_NE(s.model, nullptr);
    s.rig.recognizer->supported = SpeechRecognizer::Support::needsAssets;
    s.model->appear();
    settle();
    EXPECT_TRUE(s.screen.shows("freeSpeech.needsDownload"));
    s.screen.grabBoth("needs-download");
    // The notice's own button starts the download.
    QMetaObject::invokeMethod(s.screen.item("freeSpeech.download"), "clicked");
    s.rig.recognizer->progress(0.6);
    settle();
    EXPECT_TRUE(s.screen.shows("freeSpeech.downloading"));
    s.screen.grabBoth("downloading");
    s.rig.recognizer->finish(AppError(ErrorArea::speech, AppError::Kind::speechAssetsFailed()));
    settle();
    EXPECT_TRUE(s.screen.shows("freeSpeech.downloadFailed"));
    s.screen.grabBoth("download-failed");
}

// The chips of a flow wrap where the layout says, at spacing 6, top-aligned.
TEST(FreeSpeechView, TheWordFlowWrapsItsChips)
{
    OffscreenView screen{QStringLiteral("freespeech"), QSize(300, 200)};
    QVariantList chips;
    for (const char *word : {"Guten", "Morgen", "meine", "Damen", "und", "Herren", "willkommen"})
        chips.append(QVariantMap{{"id", word}, {"text", word}, {"selected", false}});
    QQuickItem *flow = screen.show("WordFlow", {{"chips", chips}});
    ASSERT_NE(flow, nullptr);
    settle();
    std::vector<QQuickItem *> items;
    for (int i = 0; i < chips.size(); ++i)
        items.push_back(screen.item(QStringLiteral("wordflow.chip.%1").arg(i)));
    double x = 0, y = 0, rowHeight = 0;
    for (QQuickItem *item : items) {
        ASSERT_NE(item, nullptr);
        if (x > 0 && x + item->width() > 300) {
            x = 0;
            y += rowHeight + 6;
            rowHeight = 0;
        }
        EXPECT_DOUBLE_EQ(item->x(), x);
        EXPECT_DOUBLE_EQ(item->y(), y);
        x += item->width() + 6;
        rowHeight = std::max(rowHeight, item->height());
    }
    EXPECT_GT(y, 0) << "the chips should need more than one row";
    EXPECT_DOUBLE_EQ(flow->implicitHeight(), y + rowHeight);
}

TEST(FreeSpeechView, TheSpeakTabsCardOpensIt)
{
    FreeSpeechRig rig;
    WordsEnvironmentRig words(rig.env);
    words.environment->stores()->setFreeSpeech(&rig.environment);
    OffscreenView screen{QStringLiteral("freespeech")};
    QQuickItem *tab = screen.show("SpeakTabView", words.tab());
    ASSERT_NE(tab, nullptr);
    QQuickItem *card = screen.item("speak.free");
    ASSERT_NE(card, nullptr);
    QMetaObject::invokeMethod(card, "clicked");
    settle();
    auto *stack = tab->property("stack").value<QQuickItem *>();
    auto *page = stack->property("topPage").value<QQuickItem *>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName(), "freeSpeech");
    EXPECT_EQ(page->property("env").value<FreeSpeechEnvironment *>(), &rig.environment);
    EXPECT_EQ(screen.item("speak.stack.title")->property("text").toString(), "Free Speech");
}

// A Persian transcript reads from the right: the first word's chip at the flow's right edge, each
// next one to the left of the one before, and its ink drawn there.
TEST(FreeSpeechView, APersianTranscriptRunsFromTheRight)
{
    OffscreenView screen{QStringLiteral("freespeech"), QSize(360, 200)};
    screen.setLearnLanguage(LearnLanguage::fa);
    QVariantList chips;
    for (const char *word : {"من", "امروز", "خیلی", "خسته", "هستم"})
        chips.append(QVariantMap{{"id", word}, {"text", QString::fromUtf8(word)}, {"selected", false}});
    QQuickItem *flow = screen.show("WordFlow", {{"chips", chips}});
    ASSERT_NE(flow, nullptr);
    settle();
    const auto [light, dark] = screen.grabBoth(QStringLiteral("words-fa"));
    const QRectF flowBox = sceneBox(flow);
    QRectF previous;
    for (int i = 0; i < chips.size(); ++i) {
        SCOPED_TRACE(i);
        QQuickItem *chip = screen.item(QStringLiteral("wordflow.chip.%1").arg(i));
        ASSERT_NE(chip, nullptr);
        const QRectF box = sceneBox(chip);
        EXPECT_DOUBLE_EQ(box.top(), flowBox.top()) << "five short words fit one row";
        if (i == 0)
            EXPECT_NEAR(box.right(), flowBox.right(), 0.5);
        else
            EXPECT_NEAR(box.right(), previous.left() - 6, 0.5);
        previous = box;
    }
    // The first word is drawn in the rightmost chip.
    const std::optional<InkSpan> first = inkSpan(light, sceneBox(screen.item("wordflow.chip.0")));
    ASSERT_TRUE(first.has_value());
    EXPECT_GT(first->left, flowBox.center().x());
}
