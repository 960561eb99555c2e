// The journey's legs on the Speak tab's speaking screens: Free Speech and Spelling, each said
// into the microphone while the record button is held.
#include "tests/journey/Journey.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include <QFileInfo>
#include <QMetaEnum>
#include <QQuickItem>

#include "app/audio/AudioPlayer.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/freespeech/FreeSpeechModel.h"
#include "app/freespeech/SpellingPracticeModel.h"
#include "app/shell/AppServices.h"
#include "app/speech/PackageTranscriber.h"

namespace quendal::testing {
namespace {

// Word error rate: the word-level edit distance over the sentence's word count (case-blind).
double wordErrorRate(const QStringList &reference, const QStringList &heard)
{
    const auto n = std::size_t(reference.size()), m = std::size_t(heard.size());
    // d[i][j] is the fewest edits that turn the first i words of the sentence into the first j
    // words heard. The extra row and column stand for no words at all.
    std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
    for (std::size_t i = 0; i <= n; ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= m; ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= n; ++i)
        for (std::size_t j = 1; j <= m; ++j) {
            const bool same = reference[qsizetype(i - 1)].compare(heard[qsizetype(j - 1)], Qt::CaseInsensitive) == 0;
            // The cheapest of three: a word left out, a word too many, or the pair matched (free)
            // or replaced (one edit). For "ich trinke Wasser" heard as "ich trinke" the last cell
            // is 1, a rate of 1/3.
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (same ? 0 : 1)});
        }
    // An empty sentence gives 0 whatever was heard, which avoids dividing by zero. The rate can
    // pass 1: one word said and three other words heard make 3.
    return n == 0 ? 0 : double(d[n][m]) / double(n);
}

} // namespace

// Records the sentence, checks that the take is stored and transcribed, then plays it word by
// word. The sentence is split at single spaces only, so a punctuation mark would stay on its word
// and count as an error against the same word heard without it.
void Journey::speakFreely(const QString &sentence)
{
    QQuickItem *screen = openFromTheSpeakTab(QStringLiteral("speak.free"), QStringLiteral("freeSpeech"));
    ASSERT_NE(screen, nullptr);
    QPointer model = screen->property("model").value<FreeSpeechModel *>();
    ASSERT_TRUE(model);
    // Both are needed: a ready transcriber does not help while the screen still shows a notice,
    // and the notice is what the failure message names.
    ASSERT_TRUE(waitUntil([&] {
        return model->take()->notice() == SpeakingTake::Notice::None
               && model->take()->transcriber()->state().is(TranscriberState::Case::ready);
    })) << "recognition is not ready: "
        << QMetaEnum::fromType<SpeakingTake::Notice>().valueToKey(int(model->take()->notice()));
    snap("free-speech-ready");

    ASSERT_NO_FATAL_FAILURE(holdAndSay(QStringLiteral("freeSpeech.record"),
                                       [&] { return model->take()->stage() == SpeakingStage::recording; },
                                       takeOf(sentence)));
    ASSERT_TRUE(waitUntil([&] { return model->take()->stage() == SpeakingStage::result; }, 10000));
    ASSERT_TRUE(model->saved()) << "the take was not kept";
    // A copy, so the comparisons with the store do not depend on the model keeping its own record
    // unchanged.
    const SavedRecording kept = *model->saved();
    RecordingStore &store = *app->services()->store();
    EXPECT_TRUE(QFileInfo::exists(store.filePath(kept)));
    // The store lists the newest recording first; the later check of the stored text relies on
    // this as well.
    EXPECT_EQ(store.recordings().front().id, kept.id);

    ASSERT_TRUE(waitUntil([&] { return model->transcriptCase() != FreeSpeechModel::Transcript::Recognising; }, 60000))
        << "never transcribed";
    // Copied for the loop below, which compares each chip's id and times with them while the taps
    // change the model's selection.
    const std::vector<TranscriberWord> words = model->take()->transcriber()->words();
    QStringList heard;
    for (const TranscriberWord &w : words)
        heard << w.text;
    const QStringList said = sentence.split(QLatin1Char(' '));
    const double wer = wordErrorRate(said, heard);
    std::cout << "[ free speech ] said \"" << sentence.toStdString() << "\", heard \"" << heard.join(' ').toStdString()
              << "\", word error rate " << wer << std::endl;
    RecordProperty("word_error_rate", std::to_string(wer));
    seen << QStringLiteral("free speech: «%1» heard as «%2»").arg(sentence, heard.join(' '));
    // Asserted only after the rate is printed and recorded, so a run in which nothing was
    // recognised still leaves its numbers in the log.
    ASSERT_EQ(model->transcriptCase(), FreeSpeechModel::Transcript::Words) << "nothing was recognised";
    // For a sentence of five words this allows three errors (0.6) but not four (0.8): the test is
    // of the screen's path, not of the model's accuracy.
    EXPECT_LE(wer, 0.6) << "most words should be recognised";
    EXPECT_EQ(store.recordings().front().text, heard.join(' ').toStdString());
    snap("free-speech-transcribed");

    // Each chip plays its own word's stretch of the take.
    AudioPlayer &player = *model->player();
    for (std::size_t i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(words[i].text.toStdString());
        tap(QStringLiteral("wordflow.chip.%1").arg(i));
        ASSERT_TRUE(model->selected());
        EXPECT_EQ(model->selected()->id, words[i].id);
        ASSERT_TRUE(player.currentRange());
        // The played range is the word widened by the padding and cut to the take. With a padding
        // of 0.2 s, a word from 0.1 to 0.5 s plays from 0, not from -0.1, to 0.7 s.
        EXPECT_NEAR(player.currentRange()->start, std::max(0.0, words[i].start - player.padding()), 1e-3);
        EXPECT_NEAR(player.currentRange()->end, std::min(player.duration(), words[i].end + player.padding()), 1e-3);
        EXPECT_LT(words[i].start, words[i].end);
    }
    snap("free-speech-word-played");
    ASSERT_NO_FATAL_FAILURE(backToTheSpeakTabsFirstPage());
}

// Spells the name twice in one practice, first right and then with one code word replaced. The
// code words must match the letters one to one, wrongAt must be an index into them, and wrongWord
// must stand for another letter. The table is not chosen here: the page is expected to show it
// already.
void Journey::spellAName(SpellingPageModel::Table table, const QString &name, const QStringList &codeWords, int wrongAt,
                         const QString &wrongWord)
{
    QQuickItem *pageView = openFromTheSpeakTab(QStringLiteral("speak.spelling"), QStringLiteral("spelling"));
    ASSERT_NE(pageView, nullptr);
    auto *page = pageView->property("model").value<SpellingPageModel *>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->kindValue(), table);
    ASSERT_NO_FATAL_FAILURE(type(QStringLiteral("spell.text"), name));
    EXPECT_EQ(page->text(), name);
    // The last letter's chip stands for the whole row: for a name of four letters it is chip 3.
    // The name must not be empty.
    ASSERT_NE(shown(QStringLiteral("spell.chip.%1").arg(name.size() - 1)), nullptr);
    snap("spelling-page");

    tap(QStringLiteral("spell.practice"));
    QQuickItem *practiceView = shown(QStringLiteral("spellPractice"));
    ASSERT_NE(practiceView, nullptr) << "the practice did not open";
    QPointer practice = practiceView->property("model").value<SpellingPracticeModel *>();
    ASSERT_TRUE(practice);
    EXPECT_EQ(practice->target(), name);
    ASSERT_TRUE(waitUntil([&] { return practice->take()->transcriber()->state().is(TranscriberState::Case::ready); }))
        << "recognition is not ready: "
        << QMetaEnum::fromType<SpeakingTake::Notice>().valueToKey(int(practice->take()->notice()));
    snap("spelling-ready");

    // Spells into the practice and waits for its result; the words heard.
    const auto spell = [&](const QStringList &words) {
        holdAndSay(QStringLiteral("spellPractice.record"),
                   [&] { return practice->take()->stage() == SpeakingStage::recording; }, takeOf(words.join(' ')));
        // The lambda returns a value, so a check that never ends is recorded without stopping
        // here; the assertion on the result after each call then ends the leg.
        EXPECT_TRUE(waitUntil([&] { return practice->take()->stage() == SpeakingStage::result; }, 60000))
            << "never checked: stage " << int(practice->take()->stage());
        const QStringList heard = practice->heard();
        std::cout << "[ spelling ] said \"" << words.join(' ').toStdString() << "\", heard \""
                  << heard.join(' ').toStdString() << '"' << std::endl;
        seen << QStringLiteral("spelled «%1», heard «%2»").arg(words.join(' '), heard.join(' '));
        return heard;
    };
    // A row that does not exist gives an empty string, which equals neither status, so a missing
    // row fails the comparison too.
    const auto statusOf = [&](int row) { return practice->rows().value(row).toMap().value("status").toString(); };

    const QStringList right = spell(codeWords);
    ASSERT_EQ(practice->resultCase(), SpellingPracticeModel::ResultCase::Panel);
    EXPECT_TRUE(practice->perfect()) << practice->summary().toStdString();
    EXPECT_EQ(right, codeWords);
    EXPECT_TRUE(shown(QStringLiteral("spellPractice.result")));
    snap("spelling-perfect");

    fallSilent();
    QStringList misspelled = codeWords;
    misspelled[wrongAt] = wrongWord;
    spell(misspelled);
    ASSERT_EQ(practice->resultCase(), SpellingPracticeModel::ResultCase::Panel);
    EXPECT_FALSE(practice->perfect());
    // Every row is checked, not just the wrong one: a single misheard letter must not shift the
    // letters after it.
    for (int row = 0; row < codeWords.size(); ++row)
        EXPECT_EQ(statusOf(row), row == wrongAt ? "wrong" : "correct") << "letter " << row << ": " << text(misspelled[row]);
    EXPECT_EQ(practice->rows().value(wrongAt).toMap().value("heard").toString(), wrongWord);
    snap("spelling-wrong-letter");

    // Back on the page: silent, its word and table unchanged.
    tap(QStringLiteral("speak.stack.back"));
    ASSERT_NE(shown(QStringLiteral("spelling")), nullptr);
    EXPECT_FALSE(page->practiceOpen());
    // The page stayed on the stack under the practice, so the pointer taken at the start still
    // refers to it.
    EXPECT_EQ(page->text(), name);
    EXPECT_EQ(page->playing(), SpellingPageModel::Playing::Nothing);
    ASSERT_NO_FATAL_FAILURE(backToTheSpeakTabsFirstPage());
}

} // namespace quendal::testing
