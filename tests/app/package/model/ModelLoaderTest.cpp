// Installing and loading the package's model with the fake runtime:
// signals, log lines, files, and what stays loaded when a step fails.
#include <cstdint>
#include <filesystem>
#include <future>
#include <limits>

#include <gtest/gtest.h>

#include "app/foundation/time/VirtualTime.h"
#include "app/package/model/OverduePreparation.h"
#include "tests/app/package/model/ModelLoaderFixture.h"
#include "tests/support/QtPrinters.h"

using namespace quendal;
using namespace quendal::testing;

// Follows one installation from the downloaded files to the loaded model. The version, 7, comes
// back in filesPresent and in both records, and true asks for a new preparation.
TEST_F(ModelLoaderTest, InstallPreparesRecordsLoadsAndAnnouncesOnce)
{
    writePackage();
    ASSERT_TRUE(TempAppEnvironment::writeFileAt(resources + "/lexicon_de.json", kLexicon));
    // Left by a preparation that an earlier process did not finish.
    ASSERT_TRUE(TempAppEnvironment::writeFileAt(file("PhonemeRecognizer.prepared.pt.new-1-0"), "partial"));
    // The loader already existed when the leftover was written, so its removal, seen in the file
    // list below, is the work of the installation and not of a start.
    loader->install(7, true);
    settle();

    EXPECT_EQ(events, (QStringList{"compiling", "filesPresent 7", "ready", "installed"}));
    EXPECT_EQ(contents(QLatin1String(PackageFolder::kPreparedModel)), "model v1");
    // One preparation, told to expect six columns: the five names of the class map below and the
    // blank, which the map does not list.
    EXPECT_EQ(runtime->preparedClassCounts, std::vector<int>{6});
    QStringList names = QDir(models).entryList(QDir::Files);
    // Sorting compares character codes: capitals come before small letters, and "prepared" before
    // "pt" because r precedes t.
    names.sort();
    EXPECT_EQ(names, (QStringList{"PhonemeRecognizer.prepared.pt", "PhonemeRecognizer.pt", "installed-de.json",
                           "installed.json", "phoneme_vocab.json"}));
    EXPECT_EQ(contents("installed.json"), R"({"version":7})");
    EXPECT_EQ(contents("installed-de.json"), R"({"version":7})");
    EXPECT_EQ(lines(), (QStringList{"model loaded (all), lexicon 2 words, references 2", "package de: installed"}));
    EXPECT_EQ(references.loadedFrom, QStringList{models});

    ASSERT_TRUE(loader->model());
    // The cast holds because the fake runtime made this model. Its name is the content of the file
    // it was loaded from, which tells the tests which model is in use.
    EXPECT_EQ(static_cast<const FakePhonemeModel &>(*loader->model()).name, "model v1");
    ASSERT_TRUE(loader->classMap());
    EXPECT_EQ(loader->classMap()->names, (std::vector<std::string>{"a", "n", "s", "t", "ə"}));
    ASSERT_TRUE(loader->lexicon());
    EXPECT_EQ(loader->lexicon()->words.size(), 2u);
}

// Package and prepared file hold different bytes here, so the name of the loaded model shows which
// of the two was used.
TEST_F(ModelLoaderTest, InstallReusesAPreparedModelUnlessAskedToRecompile)
{
    writePackage("model v2");
    ASSERT_TRUE(TempAppEnvironment::writeFileAt(file(QLatin1String(PackageFolder::kPreparedModel)), "model v1"));
    loader->install(2, false);
    settle();
    // With false and a prepared file in place the runtime is not asked to prepare, although
    // "compiling" is still announced.
    EXPECT_TRUE(runtime->preparedClassCounts.empty());
    EXPECT_EQ(static_cast<const FakePhonemeModel &>(*loader->model()).name, "model v1");
    EXPECT_EQ(events, (QStringList{"compiling", "filesPresent 2", "ready", "installed"}));

    // A loaded model is not replaced by a later install: the new one waits for the next start.
    loader->install(3, true);
    settle();
    // The second installation did prepare: the file on disk is now v2, while the model in memory
    // stays v1 and the count of loads stays at one.
    EXPECT_EQ(contents(QLatin1String(PackageFolder::kPreparedModel)), "model v2");
    EXPECT_EQ(static_cast<const FakePhonemeModel &>(*loader->model()).name, "model v1");
    EXPECT_EQ(runtime->loadedUnits.size(), 1u);
}

// A preparation can fail before, in or around the runtime. In these cases the prepared file keeps
// its old bytes, no version is recorded, no load is attempted, and the reason appears both in the
// signal and in the log.
TEST_F(ModelLoaderTest, AFailedPreparationKeepsThePreviousModelAndWritesNoRecords)
{
    struct Case {
        const char *name;
        // Breaks one thing in an otherwise complete package; it gets the fixture because the table
        // is built before the rounds run.
        std::function<void(ModelLoaderTest &)> arrange;
        QString reason;
    };
    const Case cases[] = {
        {"package model missing", [](ModelLoaderTest &t) { QFile::remove(t.file(QLatin1String(PackageFolder::kModelPackage))); },
         "PhonemeRecognizer.pt is missing"},
        {"runtime refuses the model",
         [](ModelLoaderTest &t) { t.runtime->prepareFailure = "output [50, 6] is not of rank 3 [1, T, C]"; },
         "output [50, 6] is not of rank 3 [1, T, C]"},
        {"vocabulary unreadable",
         [](ModelLoaderTest &t) { TempAppEnvironment::writeFileAt(t.file(QLatin1String(PhonemeVocabulary::kFileName)), "[1, 2]"); },
         "phoneme_vocab.json: (root): expected an object, found array"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The rounds share one folder and one runtime, so each first restores the good state: an
        // older prepared model, no record, no failure set and a complete package. Otherwise the
        // refusal set in the second round would hide the vocabulary error of the third.
        TempAppEnvironment::writeFileAt(file(QLatin1String(PackageFolder::kPreparedModel)), "previous");
        QFile::remove(file("installed.json"));
        runtime->prepareFailure.reset();
        writePackage("new");
        // Comes after writePackage, which would otherwise put back the file that the case removes
        // or spoils.
        c.arrange(*this);
        events.clear();
        // The runtime counts loads over the whole test, so the round compares with the count at
        // its own beginning.
        const int loadsBefore = int(runtime->loadedUnits.size());
        loader->install(4, true);
        settle();

        EXPECT_EQ(events, (QStringList{"compiling", "failed: " + c.reason}));
        EXPECT_EQ(lines().last(), "package: preparing the model failed: " + c.reason);
        EXPECT_EQ(contents(QLatin1String(PackageFolder::kPreparedModel)), "previous");
        EXPECT_FALSE(QFile::exists(file("installed.json")));
        EXPECT_EQ(int(runtime->loadedUnits.size()), loadsBefore);
        // A new model is written under a name with ".new-" first; a failure must not leave such a
        // file behind.
        EXPECT_EQ(QDir(models).entryList({"*.new-*"}, QDir::Files), QStringList{});
    }
}

TEST_F(ModelLoaderTest, TooLittleStorageFailsBeforePreparingAndLeftoversGoAtStart)
{
    // A preparation an earlier process did not finish; a new loader (a new start) removes it.
    TempAppEnvironment::writeFileAt(file(QLatin1String(PackageFolder::kPreparedModel)), "previous");
    TempAppEnvironment::writeFileAt(file(QStringLiteral("PhonemeRecognizer.prepared.pt.new-999999-0")), "half");
    // Cleaning happens in the constructor: the half-written file is gone before anything is asked
    // of the new loader.
    makeLoader(LearnLanguage::de, runtime);
    EXPECT_EQ(QDir(models).entryList({"*.new-*"}, QDir::Files), QStringList{});

    // A model larger than the free storage (a sparse file: no real blocks).
    writePackage();
    const std::filesystem::path package = file(QLatin1String(PackageFolder::kModelPackage)).toStdString();
    // Measured after the package is written, then exceeded by 1 GiB, so that small changes in free
    // space during the test do not make the model fit.
    const auto available = std::filesystem::space(package.parent_path()).available;
    std::filesystem::resize_file(package, available + (std::uintmax_t(1) << 30));
    loader->install(4, true);
    settle();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0], "compiling");
    // Compares the beginning alone, since the free space of the machine running the test differs.
    EXPECT_TRUE(events[1].startsWith("failed: not enough storage: ")) << events[1].toStdString();
    EXPECT_TRUE(runtime->preparedClassCounts.empty()) << "nothing was written";
    EXPECT_EQ(contents(QLatin1String(PackageFolder::kPreparedModel)), "previous");
    EXPECT_FALSE(QFile::exists(file("installed.json")));
    EXPECT_EQ(QDir(models).entryList({"*.new-*"}, QDir::Files), QStringList{});
}

// Covers both halves of a deadline: the loader stops waiting at 60 s of virtual time, and the work
// it stopped waiting for can still end later without touching the files in use.
TEST_F(ModelLoaderTest, APreparationPastItsDeadlineIsGivenUpAndKeepsThePreviousModel)
{
    // Time moves when the test calls advance, so a deadline of a minute costs no real waiting.
    auto time = std::make_shared<VirtualTime>();
    makeLoader(LearnLanguage::de, runtime, time, std::chrono::seconds(60));
    TempAppEnvironment::writeFileAt(file(QLatin1String(PackageFolder::kPreparedModel)), "previous");
    writePackage("never ends");
    std::promise<void> release;
    // The hook below copies the shared future, so it can go on waiting on a thread of its own for
    // as long as the test holds the promise back.
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> entered{false};
    runtime->whilePreparing = [&entered, released] {
        entered = true;
        released.wait();
    };
    loader->install(4, true);
    // Time may move only when the preparation is known to be running; otherwise the test would not
    // show that a running one is given up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return entered.load(); }, 20000));
    // Just below the limit: at 59 s nothing has been announced, and the one second that follows
    // reaches 60 and ends the request.
    time->advance(std::chrono::seconds(59));
    EXPECT_EQ(events, QStringList{"compiling"});
    time->advance(std::chrono::seconds(1));
    settle();
    EXPECT_EQ(events, (QStringList{"compiling", "failed: preparing took longer than 60 s"}));
    EXPECT_EQ(lines().last(), "package: preparing the model failed: preparing took longer than 60 s");
    // Giving up counts as a failed installation, so no version is recorded.
    EXPECT_FALSE(QFile::exists(file("installed.json")));

    // The model thread is not held: the previous model loads while the preparation still runs.
    events.clear();
    loader->load(true);
    settle();
    EXPECT_EQ(events, QStringList{"ready"});
    EXPECT_EQ(static_cast<const FakePhonemeModel &>(*loader->model()).name, "previous");

    // When the preparation ends after all, its model never takes the previous one's place.
    release.set_value();
    // The abandoned preparation uses locals of this test through its hook, so it has to end before
    // the test does.
    ASSERT_TRUE(QTest::qWaitFor([] { return ModelWorker::detachedRunning() == 0; }, 20000));
    // Delivers what the finished preparation may have queued, so that a late signal or file change
    // would show in the checks below.
    QCoreApplication::processEvents();
    EXPECT_EQ(contents(QLatin1String(PackageFolder::kPreparedModel)), "previous");
    EXPECT_EQ(QDir(models).entryList({"*.new-*"}, QDir::Files), QStringList{});
    EXPECT_EQ(events, QStringList{"ready"});
}

// A deadline that passed is remembered on disk for the files it happened with. The first half
// shows that a new loader respects it, the second what lifts it: forgetting it, another model or
// another vocabulary file.
TEST_F(ModelLoaderTest, AModelPastItsDeadlineIsNotPreparedAgainAtEveryStartOnlyWhenAskedOrNew)
{
    // A first install: no prepared model to fall back on, so every start would prepare again.
    auto time = std::make_shared<VirtualTime>();
    makeLoader(LearnLanguage::de, runtime, time, std::chrono::seconds(60));
    writePackage("never ends");
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    // Both are atomic because the preparation reads and changes them while the test thread does
    // the same.
    std::atomic<int> tries{0};
    std::atomic<bool> hang{true};
    runtime->whilePreparing = [&tries, &hang, released] {
        ++tries;
        if (hang)
            released.wait();
    };
    loader->install(4, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tries.load() == 1; }, 20000));
    time->advance(std::chrono::seconds(60));
    settle();
    EXPECT_EQ(events, (QStringList{"compiling", "failed: preparing took longer than 60 s"}));

    // The next start: the same model fails at once, without holding the start again.
    makeLoader(LearnLanguage::de, runtime, time, std::chrono::seconds(60));
    // The new loader has no memory of the first attempt, so the answer "before" comes from what
    // the package folder holds.
    loader->install(4, false);
    settle();
    EXPECT_EQ(events, (QStringList{"compiling", "failed: preparing took longer than 60 s before"}));
    EXPECT_EQ(lines().last(), "package: preparing the model failed: not tried again: preparing took longer than 60 s before");
    // The hook counts on entry, so an unchanged count proves that the runtime was not asked again.
    EXPECT_EQ(tries.load(), 1);
    EXPECT_FALSE(QFile::exists(file(QLatin1String(PackageFolder::kPreparedModel))));

    release.set_value();
    hang = false;
    // The first preparation must be over before the rounds below, which count new ones and write
    // to the same folder.
    ASSERT_TRUE(QTest::qWaitFor([] { return ModelWorker::detachedRunning() == 0; }, 20000));

    struct Case {
        const char *name;
        std::function<void(ModelLoaderTest &)> arrange;
    };
    const Case cases[] = {
        {"asked for again", [](ModelLoaderTest &t) { OverduePreparation::forget(PackageFolder(t.models)); }},
        {"new model files", [](ModelLoaderTest &t) { t.writePackage("model v2"); }},
        {"a new vocabulary", [](ModelLoaderTest &t) {
             QByteArray vocabulary = t.contents(QLatin1String(PhonemeVocabulary::kFileName));
             // One space after the opening brace changes the bytes of the file but not its meaning
             // as JSON: a changed file is enough, the tokens may stay the same.
             vocabulary.insert(vocabulary.indexOf('{') + 1, " ");
             TempAppEnvironment::writeFileAt(t.file(QLatin1String(PhonemeVocabulary::kFileName)), vocabulary);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous round ended with a prepared model, and an installation with false would
        // reuse it instead of preparing.
        QFile::remove(file(QLatin1String(PackageFolder::kPreparedModel)));
        writePackage("never ends");
        // Sets the mark directly instead of letting another preparation run into its deadline. The
        // next line makes sure it is in force, so that what arrange does is the reason it no
        // longer holds.
        OverduePreparation::note(PackageFolder(models));
        ASSERT_TRUE(OverduePreparation::applies(PackageFolder(models)));
        c.arrange(*this);
        const int before = tries.load();
        events.clear();
        loader->install(4, false);
        settle();
        // Exactly one more preparation: the mark no longer held it back, and nothing ran twice.
        EXPECT_EQ(tries.load(), before + 1);
        EXPECT_EQ(events, (QStringList{"compiling", "filesPresent 4", "ready", "installed"}));
        EXPECT_FALSE(QFile::exists(file(QLatin1String(OverduePreparation::kFileName)))) << "a prepared model forgets it";
    }
}

// The vocabulary is read before anything else is replaced, so a load that stops there must leave
// model, class map and lexicon as the very same objects.
TEST_F(ModelLoaderTest, ABrokenVocabularyLeavesEverythingLoadedUntouched)
{
    writePackage();
    ASSERT_TRUE(TempAppEnvironment::writeFileAt(resources + "/lexicon_de.json", kLexicon));
    loader->install(1, true);
    settle();
    const auto model = loader->model();
    const auto classMap = loader->classMap();
    const auto lexicon = loader->lexicon();
    ASSERT_TRUE(model && classMap && lexicon);

    // Three ways to be unreadable: a column given as text instead of a number, JSON that breaks
    // off, and a file without content.
    for (const QByteArray &broken : {QByteArray(R"({"a": "1"})"), QByteArray("{"), QByteArray()}) {
        SCOPED_TRACE(broken.toStdString());
        TempAppEnvironment::writeFileAt(file(QLatin1String(PhonemeVocabulary::kFileName)), broken);
        // With its file gone, a lexicon read again would change; the unchanged pointer below shows
        // that loading stopped earlier.
        QFile::remove(resources + "/lexicon_de.json");
        events.clear();
        loader->load(true);
        settle();
        ASSERT_EQ(events.size(), 1);
        EXPECT_TRUE(events[0].startsWith("failed: phoneme_vocab.json: ")) << events[0].toStdString();
        EXPECT_TRUE(lines().last().startsWith("model load FAILED: phoneme_vocab.json: "));
        EXPECT_EQ(loader->model(), model);
        EXPECT_EQ(loader->classMap(), classMap);
        EXPECT_EQ(loader->lexicon(), lexicon);
        // The one load of the references belongs to the installation; the failed loads did not get
        // that far.
        EXPECT_EQ(references.loadedFrom.size(), 1);
    }
    QFile::remove(file(QLatin1String(PhonemeVocabulary::kFileName)));
    // A missing file takes the same path as a broken one, with the system's error text as the
    // reason.
    loader->load(false);
    settle();
    EXPECT_EQ(lines().last(), "model load FAILED: phoneme_vocab.json: No such file or directory");
    EXPECT_EQ(loader->model(), model);
}

// Shows the order inside a load: the class map is taken over once the vocabulary is read, and the
// model follows. When the model fails, the new map therefore stands beside the old model.
TEST_F(ModelLoaderTest, AModelThatDoesNotLoadKeepsThePreviousOneButTakesTheNewClassMap)
{
    writePackage();
    loader->install(1, true);
    settle();
    const auto model = loader->model();
    // A vocabulary of fewer tokens, and a model file that no longer loads.
    TempAppEnvironment::writeFileAt(file(QLatin1String(PhonemeVocabulary::kFileName)), R"({"<pad>": 0, "a": 1})");
    runtime->loadFailure = "cannot load PhonemeRecognizer.prepared.pt: truncated";
    events.clear();
    loader->load(true);
    settle();
    EXPECT_EQ(events, (QStringList{"failed: cannot load PhonemeRecognizer.prepared.pt: truncated"}));
    EXPECT_EQ(lines().last(), "model load FAILED: cannot load PhonemeRecognizer.prepared.pt: truncated");
    EXPECT_EQ(loader->model(), model);
    // The new vocabulary has two tokens but the map one name, because "<pad>" is the blank and is
    // not listed.
    EXPECT_EQ(loader->classMap()->names, std::vector<std::string>{"a"});
}

// Columns count from 0, so a model of six columns ends at 5. The first case goes one past the end
// with a sound; the second shows that the blank's column is checked as well.
TEST_F(ModelLoaderTest, AVocabularyThatReadsColumnsTheModelLacksIsRefusedAtLoad)
{
    struct Case {
        const char *vocabulary;
        const char *failure;
    };
    // The fake model gives six columns (0 … 5).
    const Case cases[] = {
        {R"({"<pad>": 0, "a": 1, "s": 6})", "failed: the vocabulary reads column 6, the model gives 6 columns"},
        {R"({"a": 1, "<pad>": 9})", "failed: the vocabulary reads column 9, the model gives 6 columns"},
    };
    for (const Case &c : cases) {
        writePackage();
        TempAppEnvironment::writeFileAt(file(QLatin1String(PhonemeVocabulary::kFileName)), c.vocabulary);
        events.clear();
        loader->install(1, true);
        settle();
        // The preparation succeeds and filesPresent is announced; the mismatch comes out in the
        // load that follows, so neither "ready" nor "installed" appears.
        EXPECT_EQ(events, (QStringList{"compiling", "filesPresent 1", c.failure})) << c.vocabulary;
        // Nothing had been loaded before, so there is no earlier model to keep.
        EXPECT_EQ(loader->model(), nullptr) << c.vocabulary;
    }
    // The same model with a vocabulary inside its columns loads.
    writePackage();
    events.clear();
    // The rounds above left a prepared model on disk, so a plain load is enough once writePackage
    // has restored the vocabulary.
    loader->load(true);
    settle();
    EXPECT_EQ(events, (QStringList{"ready"}));
    EXPECT_NE(loader->model(), nullptr);
}

// Loading includes a look at what the model puts out. One infinite value among the six is enough
// for a refusal, and so is a row of NaN.
TEST_F(ModelLoaderTest, AModelGivingNonFiniteLogProbabilitiesIsRefusedAtLoad)
{
    const float inf = std::numeric_limits<float>::infinity();
    for (const std::vector<float> &row : {std::vector<float>{inf, -inf, -inf, -inf, -inf, -inf},
                                          std::vector<float>(6, std::numeric_limits<float>::quiet_NaN())}) {
        writePackage();
        // Written by hand so that load finds a prepared model without an installation before it.
        TempAppEnvironment::writeFileAt(file(QLatin1String(PackageFolder::kPreparedModel)), "prepared");
        runtime->row = row;
        events.clear();
        loader->load(true);
        settle();
        EXPECT_EQ(events, (QStringList{"failed: output holds log-probabilities that are not finite"}));
        EXPECT_EQ(loader->model(), nullptr);
    }
}

TEST_F(ModelLoaderTest, ReloadForTheProcessorAloneWorksOnceThenAnswersFalseAtOnce)
{
    writePackage();
    loader->install(1, true);
    settle();
    std::vector<bool> answers;
    loader->reloadCPUOnly([&](bool ok) { answers.push_back(ok); });
    // The switch shows as soon as the call returns, before the reload itself has finished.
    EXPECT_TRUE(loader->cpuOnly());
    settle();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(runtime->loadedUnits, (std::vector<ComputeUnits>{ComputeUnits::all, ComputeUnits::cpuOnly}));
    // The installation wrote three lines: the missing lexicon copy, the loaded model and the
    // installed package. mid(3) leaves those of the reload.
    EXPECT_EQ(lines().mid(3), (QStringList{"reloading model CPU only", "lexicon: bundle copy missing, using downloaded file",
                                           "model loaded (cpuOnly), lexicon 0 words, references 2"}));

    const int linesBefore = int(lines().size());
    loader->reloadCPUOnly([&](bool ok) { answers.push_back(ok); });
    // The second answer is there without settle: the callback runs inside the call, and no work,
    // log line or load follows.
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_FALSE(loader->isBusy());
    EXPECT_EQ(int(lines().size()), linesBefore);
    EXPECT_EQ(runtime->loadedUnits.size(), 2u);
}

// Covers a reload asked for while the loader is busy, and one whose model fails to load.
TEST_F(ModelLoaderTest, ReloadForTheProcessorAloneAnswersFalseWhenTheModelDoesNotLoad)
{
    writePackage();
    loader->install(1, true);
    // Asked while the installation still runs: it waits for it, then reloads.
    runtime->loadFailure.reset();
    std::vector<bool> answers;
    loader->reloadCPUOnly([&](bool ok) { answers.push_back(ok); });
    settle();
    EXPECT_EQ(answers, std::vector<bool>{true});
    // The first "ready" and "installed" belong to the installation and the last "ready" to the
    // reload, so the two ran one after the other.
    EXPECT_EQ(events, (QStringList{"compiling", "filesPresent 1", "ready", "installed", "ready"}));

    // A loader reloads for the processor once, so the failing attempt needs a new one. It finds
    // the prepared model that the installation left on disk.
    makeLoader(LearnLanguage::de, runtime);
    runtime->loadFailure = "no memory";
    loader->reloadCPUOnly([&](bool ok) { answers.push_back(ok); });
    settle();
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(events, QStringList{"failed: no memory"});
}

// The built-in file has two words and the packaged one a single word, so the word count in the log
// tells which was read.
TEST_F(ModelLoaderTest, LexiconComesFromTheBuiltInCopyFirstThenThePackage)
{
    struct Case {
        LearnLanguage language;
        QString builtIn;    // empty: none
        QString packaged;   // relative to Models; empty: none
        int words;
        bool fallbackLine;
    };
    const QByteArray one = R"({"words": {"ja": ["j", "aː"]}})";
    // German prefers the built-in copy and logs a line when it is missing, even if the package has
    // none either. English and Persian ignore the German built-in file, and its absence from their
    // lexicon is not logged.
    const Case cases[] = {
        {LearnLanguage::de, "lexicon_de.json", "lexicon_de.json", 2, false},
        {LearnLanguage::de, "", "lexicon_de.json", 1, true},
        {LearnLanguage::de, "", "", 0, true},
        {LearnLanguage::en, "lexicon_de.json", "en/lexicon.json", 1, false},
        {LearnLanguage::fa, "lexicon_de.json", "", 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language.rawValue().toStdString() + " " + c.builtIn.toStdString() + " " +
                     c.packaged.toStdString());
        // Both folders are emptied so that a lexicon or prepared model of the previous round
        // cannot be found in this one.
        QDir(models).removeRecursively();
        QDir(resources).removeRecursively();
        writePackage();
        if (!c.builtIn.isEmpty())
            TempAppEnvironment::writeFileAt(resources + "/" + c.builtIn, kLexicon);
        if (!c.packaged.isEmpty())
            TempAppEnvironment::writeFileAt(file(c.packaged), one);
        makeLoader(c.language, runtime);
        const int linesBefore = int(lines().size());
        loader->install(1, true);
        settle();
        const QStringList added = lines().mid(linesBefore);
        EXPECT_EQ(added.contains("lexicon: bundle copy missing, using downloaded file"), c.fallbackLine);
        EXPECT_TRUE(added.contains(QStringLiteral("model loaded (all), lexicon %1 words, references 2").arg(c.words)))
            << added.join('\n').toStdString();
        // Without a lexicon file the loader holds a null pointer, not an empty lexicon, although
        // the log says 0 words.
        EXPECT_EQ(bool(loader->lexicon()), c.words > 0);
        // The references come from the directory of the language, which need not be the package
        // folder itself.
        EXPECT_EQ(references.loadedFrom.last(), c.language.directory(models));
    }
}
