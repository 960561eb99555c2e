/*
 * Checks two models behind the about screens: one reports the space taken by the speech model and
 * recordings, offers deletion and credits the speakers, the other is a searchable list of voice
 * credits with links. The fixture builds real stores on a test environment and a reference library
 * that feeds both models. A test first puts a file or a reference pack on disk, then measures or
 * loads, and then reads the texts, because sizes stay at zero until measure() is called.
 */
#include <QDir>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "app/audio/ReferencePackFixture.h"
#include "app/package/ModelStoreTestSupport.h"
#include "app/shell/AboutModel.h"
#include "app/shell/VoiceCreditsModel.h"
#include "support/FakeAudioOutput.h"

using namespace quendal;
using quendal::testing::waitUntil;

namespace {

// Notes each address and reports success instead of opening it, so the links can be checked
// without starting a browser.
class RecordingOpener final : public UrlOpener {
public:
    bool open(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

class AboutModelsTest : public quendal::testing::ModelStoreFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, since the stores below are built from what it
        // provides.
        ModelStoreFixture::SetUp();
        store = makeStore();
        recordings = std::make_unique<RecordingStore>(env.stores(), env.settings());
        about.setModels(store.get());
        about.setRecordings(recordings.get());
        about.setReferences(&library);
    }

    // Clips "Straße" (no author), "apfel", "Baum"; voices with and without a licence.
    void loadReferences(bool synthetic = false)
    {
        test::ReferencePack pack;
        if (synthetic)
            pack.syntheticClips = pack.syntheticVoices = true;
        // The author is blanked so that the credit has to fall back to the source's name; the
        // other two clips keep the pack's default author.
        pack.addClip("strasse", "Straße", test::pcm16Bytes({1, 2}))["author"] = "";
        pack.addClip("apfel", "apfel", test::pcm16Bytes({1, 2}));
        pack.addClip("baum", "Baum", test::pcm16Bytes({1, 2}))["license"] = "CC BY-SA 3.0";
        pack.addVoice("hund", "Hund", "m4a")["a"] = "Maria Schmidt";
        pack.addVoice("katze", "Katze", "m4a")["a"] = "";
        // Without a licence this voice must be missing from both the count of voices and the
        // credits list.
        pack.addVoice("maus", "Maus", "m4a")["l"] = "";
        // The lower-case word and author test sorting and searching regardless of case, and the
        // malformed address tests the fallback link.
        auto &bad = pack.addVoice("igel", "igel", "m4a");
        bad["a"] = "maria schmidt";
        bad["u"] = "not an address";
        // A second call writes to the same folder and loads it again, which is how a test swaps
        // recorded voices for synthetic ones.
        const QString folder = env.path("refs");
        QDir().mkpath(folder);
        pack.write(QDir(folder));
        library.load(folder);
    }

    // Only the file's presence and size matter to these tests, not its content. A failed ASSERT
    // here leaves just this helper, so the calling test would carry on.
    void installSomething(qint64 bytes)
    {
        ASSERT_TRUE(env.writeFile("Models/PhonemeRecognizer.prepared.pt", QByteArray(bytes, 'p')));
    }

    std::unique_ptr<ModelStore> store;
    std::unique_ptr<RecordingStore> recordings;
    VirtualTime libraryTime;
    ReferenceLibrary library{std::make_shared<FakeAudioOutput>(), libraryTime};
    // Declared last, so it is destroyed before the stores and the library whose raw pointers it
    // was given in SetUp.
    AboutModel about;
};

TEST_F(AboutModelsTest, WithoutAPackageTheModelTakesNothingAndTheSpeakerSectionsAreAbsent)
{
    about.measure();
    EXPECT_EQ(about.modelText(), "0 bytes");
    EXPECT_EQ(about.recordingsText(), "0 bytes");
    EXPECT_FALSE(about.deleteEnabled());
    // With nothing installed the request is ignored, and the confirmation question is not raised.
    about.requestDelete();
    EXPECT_FALSE(about.confirmDelete());
    EXPECT_FALSE(about.showsSpeakers());
    EXPECT_EQ(about.commonsVoices(), 0);
}

TEST_F(AboutModelsTest, TheFiguresAreMeasuredWhenShownAndTheCreditsFollowTheLibrary)
{
    installSomething(2'500'000);
    loadReferences();
    EXPECT_EQ(about.modelText(), "0 bytes"); // not measured before the screen shows
    about.measure();
    EXPECT_EQ(about.installedBytes(), store->installedBytes());
    // Sizes are shown in decimal units: 2,500,000 bytes are 2.5 MB.
    EXPECT_EQ(about.modelText(), "2.5 MB");
    EXPECT_TRUE(about.deleteEnabled());

    ASSERT_TRUE(about.showsSpeakers());
    QStringList words, details;
    for (const QVariantMap &row : about.clips()->rows()) {
        words << row.value("word").toString();
        details << row.value("detail").toString();
    }
    // Sorted without regard to case; by character code "apfel" would come last. The details follow
    // the same order, so the clip without an author is the third.
    EXPECT_EQ(words, (QStringList{"apfel", "Baum", "Straße"}));
    EXPECT_EQ(details, (QStringList{"Ada · CC BY 4.0", "Ada · CC BY-SA 3.0", "Wikimedia Commons · CC BY 4.0"}));
    EXPECT_EQ(about.commonsVoices(), 3); // "Maus" has no licence
    EXPECT_EQ(about.wordRecordingsText(), "3 word recordings from Wikimedia Commons");

    for (const QString &row : AboutModel::modelRows() + QStringList{AboutModel::wordsText()})
        for (const char *word : {"iPhone", "Apple", "Core ML", "Meta"})
            EXPECT_FALSE(row.contains(QLatin1String(word))) << row.toStdString();
}

// A package whose voices a speech engine rendered is never credited to real speakers.
TEST_F(AboutModelsTest, RenderedVoicesAreNotCalledRecordingsOfRealSpeakers)
{
    loadReferences();
    about.measure();
    EXPECT_TRUE(about.speakersFooter().startsWith("Real speaker recordings from Wikimedia Commons"));
    EXPECT_EQ(about.wordRecordingsText(), "3 word recordings from Wikimedia Commons");

    // The spy is attached after the first load, so it sees only the change to the synthetic pack.
    QSignalSpy changed(&about, &AboutModel::clipsChanged);
    loadReferences(true);
    about.measure();
    EXPECT_GE(changed.count(), 1);
    for (const QString &text : {about.speakersFooter(), about.wordRecordingsText()}) {
        EXPECT_FALSE(text.contains("Real speaker")) << text.toStdString();
        EXPECT_FALSE(text.contains("Wikimedia")) << text.toStdString();
    }
    // The count stays 3, because the synthetic pack holds the same entries; only the wording
    // changes.
    EXPECT_EQ(about.wordRecordingsText(), "3 word recordings by a speech engine");
}

TEST_F(AboutModelsTest, DeletingMeasuresAgainAndCancellingChangesNothing)
{
    // With a 404 for the manifest, the store cannot learn of any package from the host during this
    // test.
    host.serve("/manifest.json", quendal::testing::PackageHost::Response::withStatus(404));
    installSomething(900'000);
    about.measure();

    about.requestDelete();
    EXPECT_TRUE(about.confirmDelete());
    about.setConfirmDelete(false); // cancelled
    // Lets events run for a moment, so that a deletion started by mistake would have time to
    // remove the file before the check.
    quendal::testing::spin(50);
    EXPECT_TRUE(QFile::exists(env.path("Models/PhonemeRecognizer.prepared.pt")));
    EXPECT_TRUE(about.deleteEnabled());

    about.requestDelete();
    about.confirmDeletion();
    EXPECT_FALSE(about.confirmDelete());
    EXPECT_FALSE(about.deleteEnabled()); // no second deletion while this one runs
    // Deletion finishes later than the call that confirms it, so the file and the figures can be
    // checked only after the store is done.
    ASSERT_TRUE(waitUntil([&] { return !store->deleting(); }));
    EXPECT_FALSE(QFile::exists(env.path("Models/PhonemeRecognizer.prepared.pt")));
    // The figures are those of the empty folder, not the ones measured before.
    EXPECT_EQ(about.installedBytes(), 0);
    EXPECT_EQ(about.modelText(), "0 bytes");
    // Still disabled, but now because nothing is installed rather than because a deletion is
    // running.
    EXPECT_FALSE(about.deleteEnabled());
}

TEST_F(AboutModelsTest, VoiceCreditsListLicensedRecordingsSearchWordAndAuthorAndAlwaysLink)
{
    loadReferences();
    VoiceCreditsModel credits;
    auto opener = std::make_shared<RecordingOpener>();
    credits.setOpener(opener);
    credits.setReferences(&library);
    credits.load();

    // Reads one field from the rows as currently filtered, so the same helper serves before and
    // after a search.
    const auto column = [&](const char *field) {
        QStringList out;
        for (const QVariantMap &row : credits.rows()->rows())
            out << row.value(field).toString();
        return out;
    };
    EXPECT_EQ(column("word"), (QStringList{"Hund", "igel", "Katze"}));
    // An empty author leaves the text before the separator blank here, unlike the clip credits,
    // which name the source instead.
    EXPECT_EQ(column("detail"), (QStringList{"Maria Schmidt · CC0", "maria schmidt · CC0", " · CC0"}));

    struct Case {
        const char *search;
        // "SCHMID" matches two authors despite its capitals and "kat" matches a word. "maus" finds
        // nothing although the pack has that voice, because it has no licence, and an empty search
        // brings all rows back.
        QStringList words;
    } cases[] = {{"SCHMID", {"Hund", "igel"}}, {"kat", {"Katze"}}, {"maus", {}}, {"", {"Hund", "igel", "Katze"}}};
    for (const Case &c : cases) {
        credits.setSearch(c.search);
        EXPECT_EQ(column("word"), c.words) << c.search;
    }

    credits.setSearch("");
    // Row 0 has a usable address and opens it; row 1 is "igel", whose malformed address leads to
    // the source's home page.
    credits.open(0);
    credits.open(1);
    EXPECT_EQ(opener->opened, (QList<QUrl>{QUrl("https://example.org/v/hund"), QUrl(VoiceCreditsModel::kSourceHome)}));
    EXPECT_EQ(VoiceCreditsModel::linkFor(""), QUrl(VoiceCreditsModel::kSourceHome));
    EXPECT_EQ(VoiceCreditsModel::linkFor("javascript:alert(1)"), QUrl(VoiceCreditsModel::kSourceHome));
}

} // namespace
