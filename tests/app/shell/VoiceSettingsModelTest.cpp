// The settings sheet's decisions: every setting with its key and default, the level of the
// learning language, pruning when fewer takes are kept, deleting them all, the system voice list
// and its sample, the native language's caption and the problem report.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "app/audio/voice/VoiceCatalog.h"
#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/errors/ErrorCenter.h"
#include "app/foundation/errors/ProblemReport.h"
#include "app/foundation/files/ByteCount.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/time/SerialQueue.h"
#include "app/ui/ShellSettings.h"
#include "app/shell/VoiceSettingsModel.h"
#include "app/shell/VoiceSettingsRows.h"
#include "app/speech/SpeechSettings.h"
#include "support/FakeDevices.h"
#include "support/FakeVoiceBackend.h"
#include "support/TempAppEnvironment.h"
#include "KeptTakes.h"

using namespace quendal;
using quendal::testing::FakeUrlOpener;
using quendal::testing::TempAppEnvironment;
using quendal::testing::keepTakes;

namespace {

// Takes the language last so that most calls can leave it out; SystemVoice itself has it second,
// before the name.
SystemVoice voice(const QString &id, const QString &name, VoiceQuality quality = VoiceQuality::standard,
                  const QString &language = QStringLiteral("de-DE"))
{
    return {id, language, name, quality};
}

// Sets the model over a store of its own, a catalog with a fake voice backend, and an opener that
// records URLs instead of opening them. Recordings, vocabulary and the error centre are handed
// over only by the tests that need them, so the others also show that the model works without
// them.
class VoiceSettingsModelTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test's body from running, so no test works on a store that
    // could not be set up.
    void SetUp() override { ASSERT_TRUE(env.isValid()); }

    // A model over the fakes and the test's store, for the container's learning language.
    std::unique_ptr<VoiceSettingsModel> makeModel(LearnLanguage language = LearnLanguage::de)
    {
        // The language is passed in and not read from the settings, so a test can let the two
        // disagree.
        auto model = std::make_unique<VoiceSettingsModel>(env.settings(), language, nullptr);
        model->setVoiceCatalog(catalog);
        model->setUrlOpener(opener);
        return model;
    }

    // Lists the voices the way the sheet does when it appears, and waits for the list.
    void appear(VoiceSettingsModel &model)
    {
        // The spy must be listening before appear() starts the listing. The signal marks the
        // moment when the rows and the current voice can be read.
        QSignalSpy listed(&model, &VoiceSettingsModel::currentVoiceIDChanged);
        model.appear();
        // The list is read on the shared thread pool, which earlier tests of the process may keep busy.
        ASSERT_TRUE(listed.wait(30000));
    }

    // Reads one field of each row, in list order, as text. Booleans therefore come out as "true"
    // and "false", which is how the tests look at the chosen mark.
    QStringList column(VoiceSettingsModel &model, const char *field)
    {
        QStringList out;
        for (const QVariantMap &row : model.voices()->rows())
            out.append(row.value(QString::fromLatin1(field)).toString());
        return out;
    }

    // The catalog is built from env and backend, so both have to be declared before it. The tests
    // keep the backend at hand to change the installed voices behind the catalog's back.
    TempAppEnvironment env;
    std::shared_ptr<FakeVoiceBackend> backend = std::make_shared<FakeVoiceBackend>();
    std::shared_ptr<VoiceCatalog> catalog = std::make_shared<VoiceCatalog>(env.settings(), backend);
    std::shared_ptr<FakeUrlOpener> opener = std::make_shared<FakeUrlOpener>();
};

TEST_F(VoiceSettingsModelTest, EverySettingHasItsKeyAndDefaultAndFollowsOtherWriters)
{
    struct Case {
        const char *property;
        const char *key;
        QVariant fallback;
        QVariant chosen;
    };
    // A property and its key may have different names: autoMic is stored as roadAutoListen and
    // perWord as recordingsPerWord. Changing a key would lose what users have already chosen.
    const std::vector<Case> cases{
        {"learnerLevel", "learnerLevel", QStringLiteral("A1"), QStringLiteral("B2")},
        {"grammarTranslations", "grammarTranslations", true, false},
        {"autoMic", "roadAutoListen", true, false},
        {"autoAdvance", "autoAdvance", true, false},
        {"perWord", "recordingsPerWord", 3, 10},
        {"driverSprite", "driverSprite", 1, 3},
    };
    auto model = makeModel();
    QSignalSpy changed(model.get(), &VoiceSettingsModel::settingsChanged);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.property);
        // The default is shown without being written, so a missing key still means that nobody has
        // chosen.
        EXPECT_FALSE(env.settings().contains(c.key));
        EXPECT_EQ(model->property(c.property), c.fallback);
        // Setting what is shown writes nothing.
        model->setProperty(c.property, c.fallback);
        EXPECT_FALSE(env.settings().contains(c.key));

        // The spy runs through all the cases, so each one counts from where the last one ended:
        // one signal for the model's own write, and a second for the write from elsewhere.
        const int before = int(changed.size());
        model->setProperty(c.property, c.chosen);
        // Both sides are compared as text, so the type in which the store hands back a flag or a
        // number does not matter.
        EXPECT_EQ(env.settings().value(c.key).toString(), c.chosen.toString());
        EXPECT_EQ(model->property(c.property), c.chosen);
        EXPECT_EQ(changed.size(), before + 1);

        // Written elsewhere (a level test, the microphone's own switch): the sheet follows.
        env.settings().setValue(c.key, c.fallback);
        EXPECT_EQ(model->property(c.property), c.fallback);
        EXPECT_EQ(changed.size(), before + 2);
    }
    // The shared settings objects that other screens read follow the sheet's writes.
    SpeechSettings speech{env.settings(), nullptr};
    ShellSettings shell{env.settings(), nullptr};
    // The loop left both switches on, so turning them off here is a real change. Neither settings
    // object is told to reload; they have to follow the store by themselves.
    model->setAutoAdvance(false);
    EXPECT_FALSE(shell.autoAdvance());
    model->setAutoAdvance(true);
    EXPECT_TRUE(shell.autoAdvance());
    model->setAutoMic(false);
    EXPECT_FALSE(speech.autoListen());
    model->setAutoMic(true);
    EXPECT_TRUE(speech.autoListen());
}

TEST_F(VoiceSettingsModelTest, TheLevelIsTheLearningLanguagesOwnAndOnlyALevelIsStored)
{
    env.settings().setValue("learnLanguage", "en");
    auto model = makeModel(LearnLanguage::en);
    // English has its own key with the language's code at the end, while German, in the test
    // above, uses the plain learnerLevel.
    EXPECT_EQ(model->levelKey(), "learnerLevel-en");
    EXPECT_EQ(model->levels(), (QStringList{"A1", "A2", "B1", "B2", "C1"}));
    env.settings().setValue("learnerLevel", "C1");
    // The C1 under the plain key belongs to German, so English still shows its default.
    EXPECT_EQ(model->learnerLevel(), "A1");

    model->setLearnerLevel("B1");
    EXPECT_EQ(env.settings().value("learnerLevel-en").toString(), "B1");
    EXPECT_EQ(env.settings().value("learnerLevel").toString(), "C1");
    // Lower case is not one of the levels, so the call is ignored and B1 stays.
    model->setLearnerLevel("b2");
    EXPECT_EQ(env.settings().value("learnerLevel-en").toString(), "B1");

    // The language is the container's, whatever the setting says later.
    env.settings().setValue("learnLanguage", "fa");
    EXPECT_EQ(model->levelKey(), "learnerLevel-en");
}

TEST_F(VoiceSettingsModelTest, KeepingFewerTakesPrunesAtOnce)
{
    // The limit is raised before the takes are made; with the default of 3, some of the seven
    // would be dropped while they are being kept.
    env.settings().setValue("recordingsPerWord", 10);
    RecordingStore store(env.stores(), env.settings());
    // Five of the seven count as the same word, because "haus " is matched without regard to case
    // or the space at its end. They are at 0, 2, 3, 4 and 5, newest first. "Baum" is at 1, and the
    // empty text at 6 stands for free speech.
    const std::vector<SavedRecording> list = keepTakes(store, {"Haus", "Baum", "Haus", "Haus", "haus ", "Haus", ""});
    auto model = makeModel();
    model->setRecordings(&store);
    EXPECT_EQ(model->perWord(), 10);
    EXPECT_EQ(model->recordingsText(), "7 · " + formatFileBytes(store.totalBytes()));
    QSignalSpy shown(model.get(), &VoiceSettingsModel::recordingsChanged);

    // Lowering the limit to 3 keeps 0, 2 and 3 of the "haus" takes and drops 4 and 5. The other
    // two are not part of that group and stay.
    model->setPerWord(3);
    EXPECT_EQ(env.settings().value("recordingsPerWord").toInt(), 3);
    // The three newest of "haus" stay, with "Baum" and the free speech; the dropped files are gone.
    EXPECT_EQ(store.recordings(), (std::vector<SavedRecording>{list[0], list[1], list[2], list[3], list[6]}));
    SerialQueue::drainAll(); // the files go after the index write that drops them
    EXPECT_FALSE(QFile::exists(store.filePath(list[4])));
    EXPECT_FALSE(QFile::exists(store.filePath(list[5])));
    EXPECT_GE(shown.size(), 1);
    // Three takes of "haus", one of "Baum" and the free speech make five.
    EXPECT_TRUE(model->recordingsText().startsWith("5 · "));

    // Raising the limit brings nothing back and deletes nothing more.
    model->setPerWord(10);
    EXPECT_EQ(store.recordings().size(), 5U);
}

TEST_F(VoiceSettingsModelTest, DeletingAllRecordingsAsksFirst)
{
    RecordingStore store(env.stores(), env.settings());
    auto model = makeModel();
    model->setRecordings(&store);
    // Nothing to delete: the button is off and asks nothing.
    EXPECT_FALSE(model->hasRecordings());
    EXPECT_EQ(model->recordingsText(), "0 · 0 bytes");
    // With no recordings the request is ignored, so the question never opens over an empty store.
    model->requestDeleteAll();
    EXPECT_FALSE(model->confirmDeleteAll());

    // These takes go straight into the store, and the model sees them without being handed the
    // store again.
    const std::vector<SavedRecording> list = keepTakes(store, {"Haus", "Baum"});
    EXPECT_TRUE(model->hasRecordings());
    // The request only opens the question; until confirmDeletion() is called, both takes stay.
    model->requestDeleteAll();
    EXPECT_TRUE(model->confirmDeleteAll());
    // Leaving the question any other way deletes nothing.
    model->setConfirmDeleteAll(false);
    EXPECT_EQ(store.recordings().size(), 2U);

    model->requestDeleteAll();
    // Deletes the takes and closes the question in one step, so the sheet has no flag left to
    // clear.
    model->confirmDeletion();
    EXPECT_FALSE(model->confirmDeleteAll());
    EXPECT_TRUE(store.recordings().empty());
    // The list is empty at once, but the files are removed on the queue, which has to run dry
    // before the disk is checked.
    SerialQueue::drainAll();
    EXPECT_FALSE(QFile::exists(store.filePath(list[0])));
    EXPECT_EQ(model->recordingsText(), "0 · 0 bytes");
    EXPECT_FALSE(model->hasRecordings());
}

TEST_F(VoiceSettingsModelTest, VoicesAreOrderedByQualityThenByNameFromZToA)
{
    // Quality comes first, so Petra leads as the only premium voice. Among the enhanced ones
    // Markus comes before Helena, and the two voices called Markus keep the order they were given
    // in. Among the standard ones "anna" leads, since a small "a" has a higher code than "Z",
    // followed by "Zoe" and "Anna".
    const std::vector<SystemVoice> sorted = VoiceSettingsRows::sorted({
        voice("a", "Anna"),
        voice("m1", "Markus", VoiceQuality::enhanced),
        voice("z", "Zoe"),
        voice("p", "Petra", VoiceQuality::premium),
        voice("h1", "Helena", VoiceQuality::enhanced),
        voice("m2", "Markus", VoiceQuality::enhanced),
        voice("lower", "anna"),
    });
    QStringList ids;
    for (const SystemVoice &v : sorted)
        ids.append(v.identifier);
    // Plain code order puts lower case after upper case; equal voices keep their order.
    EXPECT_EQ(ids, (QStringList{"p", "m1", "m2", "h1", "lower", "z", "a"}));
}

TEST_F(VoiceSettingsModelTest, VoiceCaptionsNameQualityAndRegion)
{
    // German without a region, or with one that has no caption of its own such as LI, reads as
    // Deutschland. English without a region shows the quality alone. Parts after the region, as in
    // en-GB-scotland, do not matter, and the script in fa-Latn is not taken for a region.
    const std::vector<std::pair<SystemVoice, QString>> cases{
        {voice("1", "A", VoiceQuality::premium, "de-AT"), "Premium · Österreich"},
        {voice("2", "A", VoiceQuality::enhanced, "de-CH"), "Enhanced · Schweiz"},
        {voice("3", "A", VoiceQuality::standard, "de-DE"), "Standard · Deutschland"},
        {voice("4", "A", VoiceQuality::standard, "de"), "Standard · Deutschland"},
        {voice("5", "A", VoiceQuality::standard, "de-LI"), "Standard · Deutschland"},
        {voice("6", "A", VoiceQuality::standard, "en-GB"), "Standard · United Kingdom"},
        {voice("7", "A", VoiceQuality::standard, "en-GB-scotland"), "Standard · United Kingdom"},
        {voice("8", "A", VoiceQuality::standard, "en"), "Standard"},
        {voice("9", "A", VoiceQuality::standard, "fa-Latn"), "Standard"},
    };
    for (const auto &[v, caption] : cases)
        EXPECT_EQ(VoiceSettingsRows::caption(v), caption) << v.language.toStdString();
}

TEST_F(VoiceSettingsModelTest, TheLanguagesNamesAndSamplesAreTheirOwn)
{
    // The Persian sample contains U+200C, the zero-width non-joiner. It cannot be seen when
    // printed but is part of the expected text, so it is written as an escape.
    const std::vector<std::tuple<QString, QString, QString>> cases{
        {"de", "Deutsch", "Guten Tag. Ich bin deine Vorbildstimme."},
        {"en", "English", "Hello. I am your reference voice."},
        {"fa", QString::fromUtf16(u"فارسی"), QString::fromUtf16(u"سلام. من صدای نمونه\u200Cی تو هستم.")},
    };
    for (const auto &[code, name, sample] : cases) {
        // fromRaw() gives an optional, so a code added to the cases must be one that it knows.
        const LearnLanguage language = *LearnLanguage::fromRaw(code);
        env.settings().setValue("learnLanguage", code);
        EXPECT_EQ(makeModel(language)->learnLanguageName(), name);
        EXPECT_EQ(VoiceSettingsRows::sampleSentence(language), sample);
    }
}

TEST_F(VoiceSettingsModelTest, TheVoiceListMarksTheSpeakingVoiceAndATapStoresAndSpeaks)
{
    // The English voice has the highest quality of the four, so it would head the list if the
    // voices were not filtered by language.
    backend->setVoices({voice("de.anna", "Anna"), voice("de.zoe", "Zoe", VoiceQuality::standard, "de-AT"),
                        voice("en.joe", "Joe", VoiceQuality::premium, "en-US"),
                        voice("de.petra", "Petra", VoiceQuality::enhanced, "de-CH")});
    auto model = makeModel();
    // Making the model lists nothing; the voices are read only when the sheet appears.
    EXPECT_EQ(model->voices()->count(), 0);
    appear(*model);
    // Only the learning language's voices; before any tap the mark is on the system's choice.
    EXPECT_EQ(column(*model, "identifier"), (QStringList{"de.petra", "de.zoe", "de.anna"}));
    EXPECT_EQ(column(*model, "caption"), (QStringList{"Enhanced · Schweiz", "Standard · Österreich", "Standard · Deutschland"}));
    EXPECT_EQ(model->currentVoiceID(), catalog->selectedVoice()->identifier);
    // Which voice the system picks is left to the catalog; the list only has to mark exactly one
    // row.
    EXPECT_EQ(column(*model, "chosen").count("true"), 1);

    // One tap does three things, checked in turn below: it stores the voice's identifier, moves
    // the mark, and speaks the sample sentence in the new voice.
    model->chooseVoice("de.zoe");
    EXPECT_EQ(env.settings().value("referenceVoiceID").toString(), "de.zoe");
    EXPECT_EQ(model->currentVoiceID(), "de.zoe");
    EXPECT_EQ(column(*model, "chosen"), (QStringList{"false", "true", "false"}));
    ASSERT_EQ(backend->madeCount(), 1U);
    const std::vector<Utterance> &spoken = backend->made(0)->spoken();
    ASSERT_EQ(spoken.size(), 1U);
    EXPECT_EQ(spoken[0].text, "Guten Tag. Ich bin deine Vorbildstimme.");
    // The sample is spoken as plain text, with no phonetic spelling attached.
    EXPECT_FALSE(spoken[0].ipa.has_value());
    ASSERT_TRUE(spoken[0].voice.has_value());
    EXPECT_EQ(spoken[0].voice->identifier, "de.zoe");

    // The chosen voice is uninstalled: the next appearance marks the system's choice again.
    backend->setVoices({voice("de.anna", "Anna"), voice("de.petra", "Petra", VoiceQuality::enhanced, "de-CH")});
    // The model is not told that the voices have changed; it finds out by listing them again when
    // it next appears.
    appear(*model);
    EXPECT_EQ(column(*model, "identifier"), (QStringList{"de.petra", "de.anna"}));
    EXPECT_EQ(model->currentVoiceID(), catalog->defaultVoice()->identifier);
    // The stored choice is left alone, and only the mark falls back. Looking at the sheet while a
    // voice is missing does not erase what the learner chose.
    EXPECT_EQ(env.settings().value("referenceVoiceID").toString(), "de.zoe");
}

TEST_F(VoiceSettingsModelTest, WithoutVoicesTheListStaysEmpty)
{
    auto model = makeModel();
    QSignalSpy listed(model->voices(), &RecordListModel::countChanged);
    // The model takes the listing (empty) and names its voice then.
    QSignalSpy taken(model.get(), &VoiceSettingsModel::currentVoiceIDChanged);
    model->appear();
    // The signal comes even though the voice's identifier is empty before and after, so it can be
    // waited for here as well.
    ASSERT_TRUE(taken.wait(30000));
    // Shows that the backend was really asked; without this, an empty list could just mean that no
    // listing had run.
    EXPECT_GT(backend->listings, 0);
    EXPECT_EQ(model->voices()->count(), 0);
    EXPECT_TRUE(model->currentVoiceID().isEmpty());
}

TEST_F(VoiceSettingsModelTest, TheNativeLanguageCaptionFollowsTheVocabulary)
{
    VocabularyStore vocabulary(env.settings(), LearnLanguage::de);
    auto model = makeModel();
    EXPECT_EQ(model->nativeLanguageText(), "No translation");
    model->setVocabulary(&vocabulary);
    // The spy is made after the vocabulary is set, so that change is not part of the count below.
    QSignalSpy changed(model.get(), &VoiceSettingsModel::nativeLanguageChanged);
    // Codes are matched exactly: "tr" is Turkish, but "TR" is as unknown as "xx". An unknown code
    // reads the same as no language at all.
    const std::vector<std::pair<QString, QString>> cases{
        {"tr", QString::fromUtf8("Türkçe")}, {"", "No translation"}, {"xx", "No translation"},
        {"ku", "Kurdî (Kurmancî)"}, {"TR", "No translation"},
    };
    for (const auto &[code, caption] : cases) {
        vocabulary.setLanguageCode(code);
        EXPECT_EQ(model->nativeLanguageText(), caption) << code.toStdString();
    }
    // One signal for each change of code, five in all, even where the caption stays the same, as
    // from "" to "xx".
    EXPECT_EQ(changed.size(), qsizetype(cases.size()));
}

TEST_F(VoiceSettingsModelTest, TheReportIsSavedAndItsFolderOpenedWithOrWithoutAnErrorCentre)
{
    auto model = makeModel();
    // The cast gives both elements one type, which the list in a range-for needs. The null pointer
    // comes first, so the model also has to write a report with no error centre to ask.
    for (ErrorCenter *center : {static_cast<ErrorCenter *>(nullptr), &ErrorCenter::shared()}) {
        model->setErrors(center);
        const QString path = model->reportProblem();
        ASSERT_FALSE(path.isEmpty());
        EXPECT_TRUE(QFile::exists(path));
        ASSERT_FALSE(opener->opened.isEmpty());
        // The folder is opened and not the report itself, so the learner can see the file and pass
        // it on.
        EXPECT_EQ(opener->opened.last(), QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
        EXPECT_TRUE(model->reportNote().startsWith("Saved as "));
        EXPECT_TRUE(model->reportNote().endsWith(QFileInfo(path).fileName()));
    }
    // Each of the two reports opened the folder exactly once.
    EXPECT_EQ(opener->opened.size(), 2);
}

TEST_F(VoiceSettingsModelTest, AReportThatCannotBeWrittenSaysSo)
{
    // A file where the report folder belongs.
    QDir().mkpath(QFileInfo(ProblemReport::folder()).path());
    // An ordinary file takes the folder's name, so the folder cannot be made and nothing can be
    // written inside it. Its parent has to exist first, or this file could not be created either.
    QFile blocker(ProblemReport::folder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto model = makeModel();
    // A failed report gives an empty path and a note that says so, and no folder is opened.
    EXPECT_TRUE(model->reportProblem().isEmpty());
    EXPECT_EQ(model->reportNote(), "The report could not be saved.");
    EXPECT_TRUE(opener->opened.isEmpty());
}

TEST_F(VoiceSettingsModelTest, TheSettingsPageButtonShowsOnlyWhereThePlatformHasOne)
{
    auto model = makeModel();
    EXPECT_FALSE(model->showsAppSettings());
    // Without a settings address the call does nothing, so the button being hidden is not the only
    // guard.
    model->openAppSettings();
    EXPECT_TRUE(opener->opened.isEmpty());

    // The address alone decides both things: whether the button is shown, and what is opened when
    // it is pressed.
    model->setSettingsUrl(QUrl("settings:quendal"));
    EXPECT_TRUE(model->showsAppSettings());
    model->openAppSettings();
    EXPECT_EQ(opener->opened, QList<QUrl>{QUrl("settings:quendal")});
}

} // namespace
