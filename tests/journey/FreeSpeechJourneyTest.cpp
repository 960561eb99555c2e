// A new learner past the Learn tab opens Free Speech from the Speak tab and, holding the record
// button, says a German sentence (espeak-ng's rendering through the file-fed microphone): the
// take is kept with its record, transcribed on the device with the package's model (the word
// error rate against the sentence goes to the test output), and each word chip plays that word's
// own stretch of the take.
#include <algorithm>
#include <iostream>
#include <vector>

#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include "app/audio/AudioPlayer.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/shell/AppServices.h"
#include "app/freespeech/FreeSpeechModel.h"
#include "app/speech/PackageTranscriber.h"
#include "tests/journey/Journey.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Word error rate: the word-level edit distance over the sentence's word count (case-blind).
double wordErrorRate(const QStringList &reference, const QStringList &heard)
{
    const auto n = std::size_t(reference.size()), m = std::size_t(heard.size());
    std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
    for (std::size_t i = 0; i <= n; ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= m; ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= n; ++i)
        for (std::size_t j = 1; j <= m; ++j) {
            const bool same = reference[qsizetype(i - 1)].compare(heard[qsizetype(j - 1)], Qt::CaseInsensitive) == 0;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (same ? 0 : 1)});
        }
    return n == 0 ? 0 : double(d[n][m]) / double(n);
}

class FreeSpeechJourney : public Journey {
protected:
    FreeSpeechJourney() { shots = QStringLiteral("free-speech"); }

    QPointer<FreeSpeechModel> model;
};

} // namespace

TEST_F(FreeSpeechJourney, ALearnerSaysASentenceAndHearsEachWordAsTheySaidIt)
{
    ASSERT_NO_FATAL_FAILURE(firstStart());
    ASSERT_NO_FATAL_FAILURE(openTab(QStringLiteral("practice")));
    QQuickItem *tab = nullptr;
    ASSERT_TRUE(speakTabPractice(tab));
    scrollTo(QStringLiteral("speak.free"));
    tap(QStringLiteral("speak.free"));
    QQuickItem *screen = shown(QStringLiteral("freeSpeech"));
    ASSERT_NE(screen, nullptr) << "Free Speech did not open";
    model = screen->property("model").value<FreeSpeechModel *>();
    ASSERT_TRUE(model);
    ASSERT_TRUE(waitUntil([&] {
        return model->take()->notice() == SpeakingTake::Notice::None
               && model->take()->transcriber()->state().is(TranscriberState::Case::ready);
    })) << "recognition is not ready: "
        << QMetaEnum::fromType<SpeakingTake::Notice>().valueToKey(int(model->take()->notice()));
    snap("ready");

    const QString sentence = QStringLiteral("Der Hund spielt im Garten");
    ASSERT_NO_FATAL_FAILURE(holdAndSay(QStringLiteral("freeSpeech.record"),
                                       [&] { return model->take()->stage() == SpeakingStage::recording; },
                                       LearnerVoice::take(lexicon(), sentence)));
    ASSERT_TRUE(waitUntil([&] { return model->take()->stage() == SpeakingStage::result; }, 10000));
    ASSERT_TRUE(model->saved()) << "the take was not kept";
    const SavedRecording kept = *model->saved();
    RecordingStore &store = *app->services()->store();
    EXPECT_TRUE(QFileInfo::exists(store.filePath(kept)));
    EXPECT_EQ(store.recordings().front().id, kept.id);

    ASSERT_TRUE(waitUntil([&] { return model->transcriptCase() != FreeSpeechModel::Transcript::Recognising; }, 60000))
        << "never transcribed";
    const std::vector<TranscriberWord> words = model->take()->transcriber()->words();
    QStringList heard;
    for (const TranscriberWord &w : words)
        heard << w.text;
    const QStringList said = sentence.split(QLatin1Char(' '));
    const double wer = wordErrorRate(said, heard);
    std::cout << "[ free speech ] said \"" << sentence.toStdString() << "\", heard \"" << heard.join(' ').toStdString()
              << "\", word error rate " << wer << std::endl;
    RecordProperty("word_error_rate", std::to_string(wer));
    ASSERT_EQ(model->transcriptCase(), FreeSpeechModel::Transcript::Words) << "nothing was recognised";
    EXPECT_LE(wer, 0.6) << "most words should be recognised";
    EXPECT_EQ(store.recordings().front().text, heard.join(' ').toStdString());
    snap("transcribed");

    // Each chip plays its own word's stretch of the take.
    AudioPlayer &player = *model->player();
    for (std::size_t i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(words[i].text.toStdString());
        tap(QStringLiteral("wordflow.chip.%1").arg(i));
        ASSERT_TRUE(model->selected());
        EXPECT_EQ(model->selected()->id, words[i].id);
        ASSERT_TRUE(player.currentRange());
        EXPECT_NEAR(player.currentRange()->start, std::max(0.0, words[i].start - player.padding()), 1e-3);
        EXPECT_NEAR(player.currentRange()->end, std::min(player.duration(), words[i].end + player.padding()), 1e-3);
        EXPECT_LT(words[i].start, words[i].end);
    }
    snap("word-played");
}
