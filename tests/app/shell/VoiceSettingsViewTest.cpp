// The settings sheet drawn offscreen in the light and the dark appearance, whole and with its
// dialog, the level options and a pushed page; the frames are written under the test output
// folder for a person to look at.
#include <QFile>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "app/audio/voice/VoiceCatalog.h"
#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/package/ModelStoreTestSupport.h"
#include "app/package/Readiness.h"
#include "app/shell/SystemVoices.h"
#include "app/shell/VoiceSettingsModel.h"
#include "app/speech/SpeechSettings.h"
#include "support/FakeTranscriber.h"
#include "support/FakeVoiceBackend.h"
#include "support/OffscreenView.h"
#include "KeptTakes.h"

using namespace quendal;
using quendal::testing::OffscreenView;
using quendal::testing::keepTakes;
using quendal::testing::waitUntil;
using quendal::testing::FakeTranscriber;

namespace {

// Drives the QML settings sheet offscreen, finding its items by name and checking each action in
// the item's properties, in the stored settings or in the fakes and stores behind it. SetUp builds
// the stores over one settings environment. A test then calls showSheet, which hands those stores
// to the view and fills `sheet`, before it uses item or click. Takes that the sheet should count
// are kept before it is shown. Voice rows and the reload after a page arrive later, so the tests
// wait for them.
class VoiceSettingsViewTest : public quendal::testing::ModelStoreFixture {
protected:
    void SetUp() override
    {
        ModelStoreFixture::SetUp();
        // The test's speech settings, over its own file, are the sheet's.
        speechSettings = std::make_unique<SpeechSettings>(env.settings(), nullptr);
        SpeechSettings::shareWithQml(speechSettings.get());
        // One voice of each quality, given in the order standard, enhanced, premium. The sheet
        // must show the reverse, so a list left unsorted would fail the name checks.
        backend->setVoices({{"de.anna", "de-DE", "Anna", VoiceQuality::standard},
                            {"de.lukas", "de-AT", "Lukas", VoiceQuality::enhanced},
                            {"de.petra", "de-CH", "Petra", VoiceQuality::premium}});
        SystemVoices::setCatalog(catalog);
        store = makeStore();
        readiness = std::make_unique<Readiness>(*store, network, speech, LearnLanguage::de);
        recordings = std::make_unique<RecordingStore>(env.stores(), env.settings());
        vocabulary = std::make_unique<VocabularyStore>(env.settings(), LearnLanguage::de);
        vocabulary->setLanguageCode("tr");
    }
    // The catalog is set through a static call and would otherwise stay in place for the next test
    // after this fixture is gone.
    void TearDown() override { SystemVoices::setCatalog(nullptr); }

    QQuickItem *showSheet()
    {
        QQuickItem *view = screen.show("VoiceSettingsView", {{"models", QVariant::fromValue<QObject *>(store.get())},
                                                             {"recordings", QVariant::fromValue<QObject *>(recordings.get())},
                                                             {"vocabulary", QVariant::fromValue<QObject *>(vocabulary.get())},
                                                             {"readiness", QVariant::fromValue<QObject *>(readiness.get())}});
        // The view owns its model, so `sheet` is only borrowed. It stays null when the view could
        // not be shown.
        if (view)
            sheet = view->property("model").value<VoiceSettingsModel *>();
        return view;
    }
    QQuickItem *item(const QString &name) const { return screen.item(name); }
    void click(const QString &name)
    {
        // A failed ASSERT returns from click alone: the test is marked as failed, but its body
        // goes on with the next line.
        QQuickItem *target = item(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        // Invokes the item's clicked by name instead of sending a mouse event, so no pointer
        // position is involved. The call is direct within the thread, which lets the tests check
        // the effect on the next line.
        QMetaObject::invokeMethod(target, "clicked");
    }

    std::shared_ptr<FakeVoiceBackend> backend = std::make_shared<FakeVoiceBackend>();
    // The initializer uses `backend`, so it has to stay declared below it: members are initialized
    // in the order of declaration.
    std::shared_ptr<VoiceCatalog> catalog = std::make_shared<VoiceCatalog>(env.settings(), backend);
    FakeTranscriber speech;
    std::unique_ptr<ModelStore> store;
    std::unique_ptr<Readiness> readiness;
    std::unique_ptr<SpeechSettings> speechSettings;
    std::unique_ptr<RecordingStore> recordings;
    std::unique_ptr<VocabularyStore> vocabulary;
    VoiceSettingsModel *sheet = nullptr;
    // Declared last and so destroyed first, before the stores whose raw pointers the view was
    // given.
    OffscreenView screen{QStringLiteral("shell"), QSize(390, 844)};
};

TEST_F(VoiceSettingsViewTest, TheWholeSheetInBothAppearances)
{
    // "Haus" is kept twice on purpose: the sheet counts takes, not different words, so the row
    // must begin with 4 and not 3.
    keepTakes(*recordings, {"Haus", "Haus", "Baum", "Maus"}, 1.0);
    ASSERT_NE(showSheet(), nullptr);
    ASSERT_NE(sheet, nullptr);
    // Row 2 is the last of the three voices, so waiting for it covers the rows above it as well.
    ASSERT_TRUE(waitUntil([&] { return item("settings.voice.2") != nullptr; }));

    const QStringList sections{"language", "learning", "microphone", "recordings", "driver", "tempo", "voices", "help", "about"};
    for (const QString &section : sections) {
        QQuickItem *shown = item("settings.section." + section);
        ASSERT_NE(shown, nullptr) << section.toStdString();
        EXPECT_TRUE(shown->isVisible()) << section.toStdString();
    }
    // The desktop has no settings page of its own: the button is hidden.
    EXPECT_FALSE(item("settings.appLanguage")->isVisible());
    EXPECT_EQ(item("settings.learnLanguage")->property("value").toString(), "Deutsch");
    EXPECT_EQ(item("settings.language")->property("detail").toString(), QString::fromUtf8("Türkçe"));
    // The count is fixed at 4, while the rest is taken from the model: section drops what stands
    // before the first separator, so "4 · 12 KB" would give "12 KB".
    EXPECT_EQ(item("settings.recordings")->property("value").toString(), "4 · " + sheet->recordingsText().section(" · ", 1));
    EXPECT_TRUE(item("settings.deleteAll")->isEnabled());
    // Premium, then enhanced, then standard; the check mark on the voice the system would use.
    EXPECT_EQ(item("settings.voice.0")->property("name").toString(), "Petra");
    EXPECT_EQ(item("settings.voice.2")->property("name").toString(), "Anna");
    EXPECT_TRUE(item("settings.voice.2.check")->isVisible());
    EXPECT_FALSE(item("settings.voice.0.check")->isVisible());

    const auto [light, dark] = screen.grabBoth("settings-top");
    // The margin of 60 makes two frames in the same appearance fail, as their brightness would not
    // differ.
    EXPECT_GT(OffscreenView::brightness(light), OffscreenView::brightness(dark) + 60);
    // Makes the view as tall as the list's content plus 60, so a content height of 2100.6 gives
    // 2160 and the second pair of frames shows the list unscrolled.
    screen.resize(QSize(390, int(item("settings.list")->property("contentHeight").toReal()) + 60));
    screen.grabBoth("settings-full");
}

TEST_F(VoiceSettingsViewTest, ControlsWriteTheirSettingsAndTheDialogDeletes)
{
    keepTakes(*recordings, {"Haus", "Baum"}, 1.0);
    ASSERT_NE(showSheet(), nullptr);
    screen.resize(QSize(390, 2600));

    // The level: the options open under the row, a tap stores the level and closes them.
    click("settings.level.row");
    ASSERT_NE(item("settings.level.option.3"), nullptr);
    screen.grabBoth("settings-level-open");
    click("settings.level.option.3");
    EXPECT_EQ(env.settings().value("learnerLevel").toString(), "B2");
    // Closing removes the options rather than hiding them, so the lookup itself returns null.
    EXPECT_EQ(item("settings.level.option.3"), nullptr);
    EXPECT_EQ(item("settings.level.row")->property("value").toString(), "B2");

    click("settings.microphone.1");
    EXPECT_FALSE(env.settings().value("roadAutoListen").toBool());
    // Items count from 0 but the stored sprite counts from 1: item 2 is stored as 3.
    click("settings.driver.2");
    EXPECT_EQ(env.settings().value("driverSprite").toInt(), 3);
    click("speed.2");
    EXPECT_DOUBLE_EQ(env.settings().value("playbackRate").toDouble(), 0.5);
    // toggled carries the new value as its argument. The checks below look for it in the setting
    // and in the item's own checked state.
    QMetaObject::invokeMethod(item("settings.grammarTranslations"), "toggled", Q_ARG(bool, false));
    EXPECT_FALSE(env.settings().value("grammarTranslations").toBool());
    EXPECT_FALSE(item("settings.grammarTranslations")->property("checked").toBool());

    // A voice tap moves the check mark at once and speaks the sample.
    ASSERT_TRUE(waitUntil([&] { return item("settings.voice.0") != nullptr; }));
    click("settings.voice.0");
    EXPECT_EQ(env.settings().value("referenceVoiceID").toString(), "de.petra");
    EXPECT_TRUE(item("settings.voice.0.check")->isVisible());
    // An ASSERT, because made(0) on the next line needs a voice to exist. The count of 1 also
    // shows that nothing was made before the tap.
    ASSERT_EQ(backend->madeCount(), 1U);
    EXPECT_EQ(backend->made(0)->spoken().size(), 1U);

    click("settings.deleteAll");
    EXPECT_TRUE(item("settings.confirmDeleteAll")->isVisible());
    screen.resize(QSize(390, 844));
    screen.grabBoth("settings-delete-all");
    click("settings.confirmDeleteAll.cancel");
    EXPECT_FALSE(item("settings.confirmDeleteAll")->isVisible());
    EXPECT_EQ(recordings->recordings().size(), 2U);
    // Cancel closed the dialog and kept both takes, so it has to be opened again before the delete
    // button is used.
    click("settings.deleteAll");
    click("settings.confirmDeleteAll.delete");
    EXPECT_TRUE(recordings->recordings().empty());
    EXPECT_EQ(item("settings.recordings")->property("value").toString(), "0 · 0 bytes");
    EXPECT_FALSE(item("settings.deleteAll")->isEnabled());
}

TEST_F(VoiceSettingsViewTest, PagesArePushedInsideTheSheetAndTheListReloadsOnReturn)
{
    QQuickItem *view = showSheet();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitUntil([&] { return item("settings.voice.0") != nullptr; }));
    // Read after the voices have appeared, so the first listing is already counted and cannot
    // satisfy the wait for a new one below.
    const int listings = backend->listings;

    click("settings.about");
    // The list is hidden under a page but still exists, whereas a page that is left is removed:
    // about.storage is null after the way back.
    EXPECT_FALSE(item("settings.list")->isVisible());
    EXPECT_TRUE(item("settings.back")->isVisible());
    EXPECT_FALSE(item("settings.done")->isVisible());
    ASSERT_NE(item("about.storage"), nullptr);
    screen.grabBoth("settings-about");

    click("settings.back");
    EXPECT_TRUE(item("settings.list")->isVisible());
    EXPECT_EQ(item("about.storage"), nullptr);
    // A voice installed meanwhile shows once the list is back.
    ASSERT_TRUE(waitUntil([&] { return backend->listings > listings; }));

    click("settings.placement");
    ASSERT_NE(item("placement"), nullptr);
    click("settings.back");

    // The native-language picker: "No translation" changes the caption the sheet shows.
    click("settings.language");
    ASSERT_NE(item("language.none"), nullptr);
    screen.grabBoth("settings-native-language");
    // Changes the store directly instead of tapping language.none, so the caption checked after
    // the return has to follow the store.
    vocabulary->setNativeLanguage(QString());
    click("settings.back");
    EXPECT_EQ(item("settings.language")->property("detail").toString(), "No translation");

    click("settings.learnLanguage");
    EXPECT_TRUE(item("settings.languages")->property("active").toBool());
    click("settings.languages.close");
    EXPECT_FALSE(item("settings.languages")->property("active").toBool());

    // The string form of the signal is needed because QQuickItem has no done in C++; it belongs to
    // the QML view. The spy must be connected before the click.
    QSignalSpy done(view, SIGNAL(done()));
    click("settings.done");
    EXPECT_EQ(done.size(), 1);
}

} // namespace
