// The sound topics without a window: the list per learning language with its sections and
// badges, a topic's video, words and pairs with their start indices and practice requests, the
// words played from a recording or by the system voice, and the place of the topic practice.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/audio/ReferenceLibrary.h"
#include "app/audio/voice/ReferenceSpeaker.h"
#include "app/practice/PracticeOutputs.h"
#include "app/practice/SoundTopicModel.h"
#include "app/practice/SoundTopicsModel.h"
#include "app/practice/TopicPracticeModel.h"
#include "core/sounds/SpeakProfile.h"
#include "tests/app/audio/ReferencePackFixture.h"
#include "tests/support/FakeAudioOutput.h"
#include "tests/support/FakeVoiceBackend.h"
#include "tests/support/TempAppEnvironment.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Reads one role from all rows, in row order. A row without the role gives an empty string, so the
// result has as many entries as the list and a missing value shows at its place.
QStringList column(const RecordListModel &rows, const char *role)
{
    QStringList out;
    for (const QVariantMap &row : rows.rows())
        out << row.value(QString::fromLatin1(role)).toString();
    return out;
}

// The expected rows are built from the speak profile, category by category, so the test pins both
// the order of the sections and the order of the topics within each.
TEST(SoundTopics, ListsTheProfileOfTheLearningLanguageByCategory)
{
    TempAppEnvironment env;
    // The language given decides; the stored learning language (another one here) does not.
    const std::pair<const char *, const char *> cases[] = {{"de", "fa"}, {"en", "de"}, {"fa", "en"}};
    for (const auto &[language, stored] : cases) {
        SCOPED_TRACE(language);
        env.settings().setValue(QStringLiteral("learnLanguage"), QString::fromLatin1(stored));
        SoundTopicsModel topics;
        // The stored language is already set at this point, yet a new model says German: it does
        // not read the setting.
        EXPECT_EQ(topics.language(), "de") << "German until set";
        topics.setLanguage(QString::fromLatin1(language));
        EXPECT_EQ(topics.language(), QString::fromLatin1(language));
        QStringList ids, sections;
        for (const auto category : SoundTopic::allCategories)
            for (const SoundTopic &topic : SpeakProfile::topicsIn(category, language)) {
                ids << QString::fromStdString(topic.id);
                sections << SoundTopicsModel::sectionTitle(category);
            }
        // Two empty lists would compare equal, so an empty profile has to fail here first.
        ASSERT_FALSE(ids.isEmpty());
        EXPECT_EQ(column(*topics.rows(), "id"), ids);
        EXPECT_EQ(column(*topics.rows(), "section"), sections);
        for (const QVariantMap &row : topics.rows()->rows()) {
            const bool assessable = row.value("assessable").toBool();
            // The symbol and the label both hang on the one assessable flag, so a topic cannot
            // show a check mark next to "listen only".
            EXPECT_EQ(row.value("badgeSymbol").toString(), assessable ? "checkmark.circle" : "ear");
            EXPECT_EQ(row.value("badgeLabel").toString(), assessable ? "with assessment" : "listen only");
        }
    }
    // Setting the language follows it; German has all three sections, in this order.
    SoundTopicsModel german;
    german.setLanguage(QStringLiteral("de"));
    QStringList sections = column(*german.rows(), "section");
    // Drops repeats and keeps the first of each title, which turns one title per row into the
    // order of the sections.
    sections.removeDuplicates();
    EXPECT_EQ(sections, (QStringList{"Vowels", "Consonants", "Stress and rhythm"}));
}

// A topic model on the real speaker and library, with fakes only at the very ends, the voice
// backend and the audio output. The order of the members matters: the speaker and the library are
// built from env, backend and output, outputs points at both of them, and the topic comes last, so
// it is destroyed before what it uses.
struct TopicRig {
    TopicRig()
    {
        backend->setVoices({{"anna", "de-DE", "Anna", VoiceQuality::standard}});
        test::ReferencePack pack;
        // The pack has this one clip. "nicht" therefore plays as a recording, and other words,
        // such as "Nacht", fall to the system voice.
        pack.addClip("nicht", "nicht", test::pcm16Bytes(test::indexSamples(4000)));
        pack.write(QDir(dir.path()));
        // Loading comes after write(), as the library reads the pack from the folder.
        library.load(dir.path());
        env.settings().setValue(QStringLiteral("learnLanguage"), QStringLiteral("de"));
        topic.setOutputs(&outputs);
    }
    // Only valid once a word has gone to the system voice, since made(0) needs a voice that
    // exists. The test checks madeCount() first.
    const std::vector<Utterance> &spoken() const { return backend->made(0)->spoken(); }

    TempAppEnvironment env;
    QTemporaryDir dir;
    std::shared_ptr<FakeVoiceBackend> backend = std::make_shared<FakeVoiceBackend>();
    ReferenceSpeaker speaker{std::make_shared<VoiceCatalog>(env.settings(), backend)};
    std::shared_ptr<FakeAudioOutput> output = std::make_shared<FakeAudioOutput>();
    ReferenceLibrary library{output, env.time()};
    // The first two outputs stay null; the topic gets by with the speaker and the library.
    PracticeOutputs outputs{nullptr, nullptr, &speaker, &library};
    SoundTopicModel topic;
};

TEST(SoundTopic, VideoNoteAndSharedWordsOfATopic)
{
    // Two topics may share one video, as u-ue and i-ue do. A topic without one gives nullopt here,
    // and an empty videoId() on the model.
    EXPECT_EQ(SoundTopicModel::videoFor("u-ue"), std::optional<QString>("laut-ue"));
    EXPECT_EQ(SoundTopicModel::videoFor("i-ue"), std::optional<QString>("laut-ue"));
    EXPECT_EQ(SoundTopicModel::videoFor("ich-ach"), std::optional<QString>("laut-ich"));
    EXPECT_EQ(SoundTopicModel::videoFor("o-oe"), std::nullopt);
    // A later pair whose first word came earlier starts there; an unknown word starts at 0.
    const QStringList words{"ich", "ach", "Buch", "ich"};
    EXPECT_EQ(SoundTopicModel::startIndex(words, "Buch"), 2);
    EXPECT_EQ(SoundTopicModel::startIndex(words, "ich"), 0);
    EXPECT_EQ(SoundTopicModel::startIndex(words, "Ich"), 0);
    EXPECT_EQ(SoundTopicModel::startIndex(words, "Loch"), 0);

    TopicRig rig;
    rig.topic.setTopicId("ich-ach");
    ASSERT_TRUE(rig.topic.found());
    EXPECT_EQ(rig.topic.videoId(), "laut-ich");
    EXPECT_TRUE(rig.topic.assessable());
    // "Nacht" closes two pairs and is practised once.
    EXPECT_EQ(rig.topic.words(), (QStringList{"nicht", "Nacht", "Bücher", "Buch", "Nächte", "Löcher", "Loch", "ich", "ach"}));
    // Five pairs have ten words; with "Nacht" counted once, nine are left in the list above.
    ASSERT_EQ(rig.topic.pairs()->count(), 5);
    const QVariantMap third = rig.topic.pairs()->get(2);
    EXPECT_EQ(third.value("a").toString(), "Nächte");
    // "Nächte" stands at position 4 of the topic's words. Its partner "Nacht" came with an earlier
    // pair and stands at 1, so the start follows the first word of the pair.
    EXPECT_EQ(third.value("startIndex").toInt(), 4);
    EXPECT_EQ(third.value("practiseLabel").toString(), QString::fromUtf8("Practise Nächte and Nacht"));
    EXPECT_EQ(third.value("aLabel").toString(), QString::fromUtf8("Listen to Nächte"));
    // "nicht" has a recording, "Nacht" is spoken by the system voice.
    const QVariantMap first = rig.topic.pairs()->get(0);
    EXPECT_EQ(first.value("aSymbol").toString(), "person.wave.2.fill");
    EXPECT_EQ(first.value("bSymbol").toString(), "speaker.wave.2.fill");

    // Choosing another topic on the same model replaces all of it; nothing of ich-ach, such as its
    // video, may remain.
    rig.topic.setTopicId("e-ae");
    EXPECT_FALSE(rig.topic.assessable());
    EXPECT_EQ(rig.topic.videoId(), "");
    EXPECT_EQ(rig.topic.title(), QString::fromUtf8("e und ä"));
}

// session() holds the start index of the practice in progress and -1 when there is none. Each
// valid request sets it and emits practiceRequested with the words and that index.
TEST(SoundTopic, PairsAndPractiseAllAskForThePracticeOfTheTopicsWords)
{
    TopicRig rig;
    rig.topic.setTopicId("ich-ach");
    QSignalSpy requested(&rig.topic, &SoundTopicModel::practiceRequested);
    EXPECT_EQ(rig.topic.session(), -1);
    rig.topic.play("nicht");
    rig.topic.practisePair(2);
    // Pair 2 is "Nächte" and "Nacht", whose first word is at position 4.
    EXPECT_EQ(rig.topic.session(), 4);
    EXPECT_FALSE(rig.library.isPlaying()); // the practice covers the topic: its word stops
    rig.topic.endSession();
    EXPECT_EQ(rig.topic.session(), -1);
    rig.topic.practiseAll();
    EXPECT_EQ(rig.topic.session(), 0);
    rig.topic.practisePair(9); // no such pair
    // Three calls, two requests: the pair out of range emitted nothing. The at() calls below rely
    // on this count.
    ASSERT_EQ(requested.count(), 2);
    EXPECT_EQ(requested.at(0).at(0).toStringList(), rig.topic.words());
    EXPECT_EQ(requested.at(0).at(1).toInt(), 4);
    EXPECT_EQ(requested.at(1).at(1).toInt(), 0);
}

// The two ways of playing must not sound together, so the test switches from recording to voice
// and back before it leaves.
TEST(SoundTopic, AWordPlaysItsRecordingElseTheSystemVoiceAndLeavingSilencesBoth)
{
    TopicRig rig;
    rig.topic.setTopicId("ich-ach");
    rig.topic.play("nicht");
    EXPECT_TRUE(rig.library.isPlaying());
    rig.topic.play("Nacht");
    ASSERT_EQ(rig.backend->madeCount(), 1u);
    ASSERT_EQ(rig.spoken().size(), 1u);
    EXPECT_EQ(rig.spoken()[0].text, "Nacht");
    // The word goes to the voice as plain text, without a phonetic spelling.
    EXPECT_FALSE(rig.spoken()[0].ipa.has_value());
    EXPECT_TRUE(rig.speaker.isSpeaking());

    rig.topic.play("nicht");
    EXPECT_FALSE(rig.speaker.isSpeaking()); // the system voice stops first
    EXPECT_TRUE(rig.library.isPlaying());
    rig.topic.disappear();
    EXPECT_FALSE(rig.library.isPlaying());
    // Leaving also stops the library's ticking, so no timer goes on behind a screen that is gone.
    EXPECT_FALSE(rig.library.isTicking());
}

// The start index counts once, at the first appear(). Later calls of appear() keep the place the
// learner has reached.
TEST(TopicPractice, StartsAtTheStartIndexOnceAndOffersNextUntilTheLastWord)
{
    TopicPracticeModel place;
    place.setWords({"Mutter", "Mütter", "Hut"});
    place.setStartIndex(1);
    // Setting the words and the index does not start anything yet, so the owner can set both
    // before the screen shows.
    EXPECT_FALSE(place.started());
    place.appear();
    EXPECT_EQ(place.index(), 1);
    EXPECT_EQ(place.word(), QString::fromUtf8("Mütter"));
    // The progress counts from one for display: index 1 of three words reads 2 of 3.
    EXPECT_EQ(place.progress(), (QVariantList{2, 3}));
    EXPECT_TRUE(place.hasNext());
    place.next();
    EXPECT_EQ(place.word(), "Hut");
    EXPECT_FALSE(place.hasNext());
    // A further step at the last word changes nothing, so the index cannot run past the end of the
    // list.
    place.next();
    EXPECT_EQ(place.index(), 2);
    // Back from a pushed screen: the place stays.
    place.appear();
    // Still the last word: had the start index been applied again, this would be 1.
    EXPECT_EQ(place.index(), 2);
}

} // namespace
