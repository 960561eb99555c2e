// The learning-language chooser and the native-language picker: their decisions, tested through
// the settings, the log and the application object's containers, and their views drawn
// offscreen in the light and the dark appearance.
#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "ContainerTestSupport.h"
#include "ShellTestSupport.h"
#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/errors/ErrorCenter.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/learn/welcome/LanguageChoiceModel.h"
#include "app/learn/welcome/LanguagePickerModel.h"
#include "app/shell/QuendalApp.h"
#include "app/ui/CardPicture.h"
#include "app/ui/ImageTone.h"
#include "app/ui/Theme.h"
#include "app/ui/ThemePalette.h"
#include "support/LayoutChecks.h"
#include "support/OffscreenView.h"
#include "support/QtPrinters.h"
#include "QuendalPaths.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Returns one field of the rows as text, in row order. A row that lacks the field gives an empty
// string, so in an expected list "" stands both for an empty field and for an absent one.
QStringList column(const RecordListModel &rows, const char *field)
{
    QStringList out;
    for (const QVariantMap &row : rows.rows())
        out.append(row.value(QString::fromLatin1(field)).toString());
    return out;
}

// The codes of the rows whose boolean `field` is set.
QStringList marked(const RecordListModel &rows, const char *field)
{
    // Reads the code of a marked row, so the result tells two cases apart: an empty list means no
    // row is marked, while a list holding one "" means the picker's "No translation" row is.
    QStringList out;
    for (const QVariantMap &row : rows.rows())
        if (row.value(QString::fromLatin1(field)).toBool())
            out.append(row.value(QStringLiteral("code")).toString());
    return out;
}

// Keeps the log lines that contain the text, in log order. Tests compare the whole list, so a
// choice logged twice, in the wrong order or not at all fails.
QStringList chooserLines(const TempAppEnvironment &env) { return env.logLines().filter(QStringLiteral("language: ")); }

class LanguageChoiceTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so a setting written in one test is not in
    // another's environment. As a base-class member it is also destroyed after the members that
    // derived fixtures add.
    TempAppEnvironment env;
};

} // namespace

TEST_F(LanguageChoiceTest, FirstRunWelcomeSelectsNothingUntilACardIsTapped)
{
    LanguageChoiceModel choice;
    choice.setSettings(&env.settings());
    choice.setMode(LanguageChoiceModel::Mode::Welcome);
    EXPECT_EQ(column(*choice.ready(), "code"), (QStringList{"de", "en", "fa"}));
    EXPECT_EQ(column(*choice.ready(), "name"), (QStringList{"Deutsch", "English", QString::fromUtf8("فارسی")}));
    EXPECT_EQ(column(*choice.comingSoon(), "code"), (QStringList{"es", "fr"}));
    EXPECT_EQ(column(*choice.comingSoon(), "name"), (QStringList{QString::fromUtf8("Español"), QString::fromUtf8("Français")}));
    // The setting has not been written in this test, so the model must report an empty choice and
    // not fall back to a default such as "de".
    EXPECT_EQ(choice.chosen(), "");
    EXPECT_TRUE(marked(*choice.ready(), "selected").isEmpty());
    EXPECT_FALSE(choice.canContinue());
    EXPECT_EQ(choice.continueText(), "Choose a language");
    EXPECT_EQ(choice.title(), "");

    // A spy counts from its construction. Made after setSettings and setMode, these two leave out
    // whatever the setup emitted, so the counts below belong to the tap alone.
    QSignalSpy dismissed(&choice, &LanguageChoiceModel::dismissRequested);
    QSignalSpy chosen(&choice, &LanguageChoiceModel::chosenChanged);
    choice.choose("en");
    EXPECT_EQ(env.settings().string("learnLanguage"), "en") << "written at once, before Continue";
    EXPECT_EQ(marked(*choice.ready(), "selected"), (QStringList{"en"}));
    EXPECT_TRUE(choice.canContinue());
    EXPECT_EQ(choice.continueText(), "Continue");
    // The model writes the setting and also follows it, yet one tap must give one change signal,
    // not one for the write and another for the notice.
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(dismissed.count(), 0) << "the welcome page stays";
    EXPECT_EQ(chooserLines(env), (QStringList{"language: learn en (welcome)"}));
}

TEST_F(LanguageChoiceTest, TheStoredValueMarksOnlyTheCardWithThatCode)
{
    struct Case {
        const char *stored; // nullptr: never written
        QStringList selected;
    };
    // "" counts as no choice, "xx" is a code no card has, and "EN" shows that codes are compared
    // with their case. Only "fa" matches a card exactly.
    for (const Case &c : {Case{nullptr, {}}, Case{"", {}}, Case{"xx", {}}, Case{"EN", {}}, Case{"fa", {"fa"}}}) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        // The cases share one settings store, so the value is removed first; otherwise the absent
        // case would hold only as long as it stays first in the list.
        env.settings().remove("learnLanguage");
        if (c.stored)
            env.settings().setValue("learnLanguage", QString::fromUtf8(c.stored));
        LanguageChoiceModel choice;
        choice.setSettings(&env.settings());
        EXPECT_EQ(marked(*choice.ready(), "selected"), c.selected);
        // Continue depends on the stored text being non-empty, not on a card being marked. For
        // "xx" no card is selected but the expected value is true; for "" the first character is
        // the terminator, which gives false; for nullptr the test stops before reading it.
        EXPECT_EQ(choice.canContinue(), c.stored && *c.stored);
    }
}

TEST_F(LanguageChoiceTest, SettingsModeChoosingClosesTheSheetAndLeadsToANewContainer)
{
    ContainerMakers container{env};
    ErrorCenter errors;
    env.settings().setValue("didShowWelcome", true);
    QuendalApp app(container.makers, errors);
    // Kept so that the container can be compared by identity later: the same one after choosing
    // "de", a different one after "fa".
    const auto first = app.services();

    // Never written: no card is marked although the app runs in German; choosing German writes
    // it and closes the sheet, and the container stays, its language being the same.
    LanguageChoiceModel choice;
    // setMode is not called here, so this test also fixes the default: the title and the
    // "(settings)" in the log lines come from a model left in the mode it starts in.
    choice.setSettings(&env.settings());
    EXPECT_EQ(choice.title(), "Learning language");
    EXPECT_TRUE(marked(*choice.ready(), "selected").isEmpty());
    QSignalSpy dismissed(&choice, &LanguageChoiceModel::dismissRequested);
    choice.choose("de");
    EXPECT_EQ(env.settings().string("learnLanguage"), "de");
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_EQ(app.services(), first);

    // Another language: a new container with nothing kept, and the chooser follows the setting.
    choice.choose("fa");
    EXPECT_EQ(dismissed.count(), 2);
    // Asserted rather than expected, because comparing the models of the two containers below says
    // nothing if the container was not replaced.
    ASSERT_NE(app.services(), first);
    EXPECT_NE(app.services()->models(), first->models());
    EXPECT_EQ(app.services()->language(), LearnLanguage::fa);
    EXPECT_EQ(app.learnLanguage(), "fa");

    // The chosen one again still writes, logs and closes.
    const auto second = app.services();
    choice.choose("fa");
    EXPECT_EQ(dismissed.count(), 3);
    EXPECT_EQ(app.services(), second);
    EXPECT_EQ(chooserLines(env), (QStringList{"language: learn de (settings)", "language: learn fa (settings)",
                                              "language: learn fa (settings)"}));

    // A change made elsewhere through the application object moves the mark.
    app.setLearnLanguage("en");
    // The chooser was handed only the settings, not the application object, so the mark can move
    // only because the chooser follows the stored value.
    EXPECT_EQ(marked(*choice.ready(), "selected"), (QStringList{"en"}));
}

TEST_F(LanguageChoiceTest, WishesToggleAndAreStoredSorted)
{
    {
        // The inner block ends this chooser's life before the next one is made, so the later one
        // cannot get its wishes from this object, only from the store.
        LanguageChoiceModel choice;
        choice.setSettings(&env.settings());
        EXPECT_TRUE(marked(*choice.comingSoon(), "wished").isEmpty());
        choice.toggleWish("fr");
        EXPECT_EQ(marked(*choice.comingSoon(), "wished"), (QStringList{"fr"}));
        // The rows are in the order es, fr, so the second badge belongs to the "fr" just toggled.
        EXPECT_EQ(column(*choice.comingSoon(), "badge"), (QStringList{"Soon", "Noted"}));
        choice.toggleWish("fr");
        EXPECT_EQ(column(*choice.comingSoon(), "badge"), (QStringList{"Soon", "Soon"}));
        // Taking back the last wish stores an empty list and keeps the key. Checking the key first
        // matters, since an absent value would also read as an empty list in the next line.
        ASSERT_TRUE(env.settings().contains("learnLanguageWishes"));
        EXPECT_TRUE(env.settings().value("learnLanguageWishes").toStringList().isEmpty());

        choice.toggleWish("fr");
        choice.toggleWish("es");
        // "fr" was toggled before "es", so this order shows that the list is sorted when written
        // and not kept in the order of the taps.
        EXPECT_EQ(env.settings().value("learnLanguageWishes").toStringList(), (QStringList{"es", "fr"}));
        EXPECT_TRUE(chooserLines(env).isEmpty()) << "wishes are not logged";
    }
    env.settings().sync();
    // Read back once by the next chooser, one wish included (the file keeps it as plain text).
    env.settings().setValue("learnLanguageWishes", QStringList{"fr"});
    LanguageChoiceModel again;
    again.setSettings(&env.settings());
    EXPECT_EQ(marked(*again.comingSoon(), "wished"), (QStringList{"fr"}));

    // Something that is no list of codes counts as no wishes; the next toggle overwrites it.
    env.settings().setValue("learnLanguageWishes", QVariantMap{{"es", 1}});
    // The stored map has "es" as a key on purpose: a reader that took the keys for codes would
    // show a wish here.
    LanguageChoiceModel unreadable;
    unreadable.setSettings(&env.settings());
    EXPECT_TRUE(marked(*unreadable.comingSoon(), "wished").isEmpty());
    unreadable.toggleWish("es");
    EXPECT_EQ(env.settings().value("learnLanguageWishes").toStringList(), (QStringList{"es"}));
}

TEST_F(LanguageChoiceTest, TheChooserReadsWritesAndFollowsOnlyTheStoreItIsHanded)
{
    env.settings().setValue("learnLanguage", "fa");
    env.settings().setValue("learnLanguageWishes", QStringList{"es"});
    LanguageChoiceModel choice;
    // Without a store both calls do nothing, and they are not remembered either: once the settings
    // are handed over below, the mark is on "fa" and the wish on "es", not on the codes given
    // here.
    choice.choose("en");
    choice.toggleWish("fr");
    EXPECT_EQ(choice.chosen(), "") << "no store yet";
    EXPECT_EQ(env.settings().string("learnLanguage"), "fa") << "nothing written";
    EXPECT_EQ(env.settings().value("learnLanguageWishes").toStringList(), (QStringList{"es"}));

    QSignalSpy chosen(&choice, &LanguageChoiceModel::chosenChanged);
    choice.setSettings(&env.settings());
    EXPECT_EQ(marked(*choice.ready(), "selected"), (QStringList{"fa"}));
    EXPECT_EQ(marked(*choice.comingSoon(), "wished"), (QStringList{"es"}));
    // Handing over the store takes the choice from "" to "fa", which is one change and so one
    // signal, although nobody tapped a card.
    EXPECT_EQ(chosen.count(), 1);

    // Another store: its own choice and wishes, and the first one's writes no longer move the mark.
    AppSettings other(env.root() + "/other.ini");
    other.setValue("learnLanguage", "de");
    choice.setSettings(&other);
    EXPECT_EQ(marked(*choice.ready(), "selected"), (QStringList{"de"}));
    EXPECT_TRUE(marked(*choice.comingSoon(), "wished").isEmpty());
    // The new value differs from both the old "fa" and the current "de". If the chooser were still
    // connected to the first store, it would report "en" in the next line.
    env.settings().setValue("learnLanguage", "en");
    EXPECT_EQ(choice.chosen(), "de");
    // The counterpart of the write above: the same value in the store now in use does move the
    // mark, so the chooser has not simply stopped listening.
    other.setValue("learnLanguage", "en");
    EXPECT_EQ(choice.chosen(), "en");
}

TEST_F(LanguageChoiceTest, CardsNameTheLanguageForTheLearnerButNeverTwice)
{
    LanguageChoiceModel choice;
    choice.setSettings(&env.settings());
    // A full locale tag is accepted as well as the bare "en" used below. The detail stays empty
    // where it would repeat the card's name: "Deutsch" is already the German word for German,
    // while "English" gets "Englisch".
    choice.setInterfaceLanguage("de-DE");
    EXPECT_EQ(column(*choice.ready(), "detail"), (QStringList{"", "Englisch", "Persisch"}));
    EXPECT_EQ(column(*choice.comingSoon(), "detail"), (QStringList{"Spanisch", QString::fromUtf8("Französisch")}));
    choice.setInterfaceLanguage("en");
    EXPECT_EQ(column(*choice.ready(), "detail"), (QStringList{"German", "", "Persian"}));
    EXPECT_EQ(column(*choice.comingSoon(), "detail"), (QStringList{"Spanish", "French"}));
}

TEST_F(LanguageChoiceTest, ACardPromisesOnlyTheLevelsWhoseLessonsAreInstalled)
{
    // German ships its units of A1 to C1; English and Persian have none until their content comes.
    LanguageChoiceModel choice;
    choice.setSettings(&env.settings());
    // The entries follow the card order de, en, fa, so only the first one names levels.
    EXPECT_EQ(column(*choice.ready(), "offer"),
              (QStringList{"A1 – C1 · lessons, games, races, pronunciation check", "Lessons not installed yet",
                           "Lessons not installed yet"}));
    // Nor does one download make a language work offline while its lessons are not there.
    EXPECT_EQ(column(*choice.ready(), "promise"), (QStringList{"One download, then it works offline", "", ""}));
}

TEST_F(LanguageChoiceTest, EveryCardPictureShipsAndAMissingOneLeavesItsBandEmpty)
{
    LanguageChoiceModel choice;
    choice.setSettings(&env.settings());
    // The addresses are taken from the rows, so a language added to the chooser has its picture
    // checked without a change here. The app icon belongs to no row and is appended by hand.
    QStringList pictures = column(*choice.ready(), "picture") + column(*choice.comingSoon(), "picture");
    pictures.append("qrc:/resources/AppIcon-Preview.png");
    for (const QString &url : pictures) {
        CardPicture picture;
        picture.setSource(QUrl(url));
        EXPECT_TRUE(picture.loaded()) << url.toStdString();
    }
    CardPicture missing;
    missing.setSource(QUrl("qrc:/resources/lang-xx.jpg"));
    EXPECT_FALSE(missing.loaded());

    // Less colour moves each pixel halfway to its grey; none keeps it.
    QImage red(1, 1, QImage::Format_ARGB32);
    red.fill(QColor(200, 0, 0));
    const QColor half = ImageTone::withSaturation(red, 0.5).pixelColor(0, 0);
    const double grey = 0.2126 * 200; // the luminance of this red
    // With green and blue at 0 only the red term of the luminance remains: grey is 42.52. Halfway
    // from 200 to it is 121.26, so red becomes 121; green and blue rise halfway from 0, to 21.26,
    // and become 21.
    EXPECT_EQ(half, QColor(qRound(grey + (200 - grey) * 0.5), qRound(grey * 0.5), qRound(grey * 0.5)));
    EXPECT_EQ(ImageTone::withSaturation(red, 1.0).pixelColor(0, 0), QColor(200, 0, 0));
}

// --- The native-language picker

namespace {

// Background work held until the test runs it.
class HeldJobs {
public:
    // The returned function holds a pointer to this object, so the object must outlive any store
    // that may still hand it work.
    VocabularyStore::Background runner()
    {
        return [this](std::function<void()> job) { m_jobs.push_back(std::move(job)); };
    }
    void runAll()
    {
        // Starts at the first job not yet run, so a second call does not repeat earlier ones. The
        // size is read again on each turn, so a job queued by a running job belongs to the same
        // call.
        for (std::size_t i = m_ran; i < m_jobs.size(); ++i)
            m_jobs[i]();
        m_ran = m_jobs.size();
        // Delivers what the jobs posted to objects of this thread, so a test can check the outcome
        // right after runAll without spinning an event loop.
        QCoreApplication::sendPostedEvents();
    }

private:
    std::vector<std::function<void()>> m_jobs;
    // Jobs stay in the list after they have run; those before this index are done, those from it
    // on are waiting.
    std::size_t m_ran = 0;
};

class LanguagePickerTest : public LanguageChoiceTest {
protected:
    // German with translations into Turkish and Arabic.
    void installGerman()
    {
        // Call this before making the vocabulary, as the tests here do, so that the files are in
        // place when its loading job runs. QFile::copy does not overwrite, so the folder must not
        // hold these names yet. A failed assertion leaves this helper only, not the calling test.
        const QString dir = env.redirectResources();
        for (const char *name : {"vocab_de.json", "vocab_tr.json", "vocab_ar.json"})
            ASSERT_TRUE(QFile::copy(QString::fromUtf8(QUENDAL_TEST_DATA_DIR) + QStringLiteral("/foundation/vocabulary/") + name,
                                    dir + "/" + name));
    }

    std::unique_ptr<VocabularyStore> makeVocabulary(LearnLanguage language = LearnLanguage::de)
    {
        // The store's background work goes to the held jobs, so a test sees the vocabulary
        // unloaded until it calls runAll. The store refers to the fixture's settings and jobs, and
        // as a local of the test it is gone before them.
        return std::make_unique<VocabularyStore>(env.settings(), language, VocabularyStore::Setup{QStringList{}, jobs.runner()});
    }

    // Finds a row by its code and returns one field. The text for a missing row cannot be taken
    // for an empty field, so a failed comparison shows which of the two happened.
    static QString row(LanguagePickerModel &picker, const QString &code, const char *field)
    {
        for (const QVariantMap &r : picker.rows()->rows())
            if (r.value("code").toString() == code)
                return r.value(QString::fromLatin1(field)).toString();
        return QStringLiteral("(no row)");
    }

    HeldJobs jobs;
};

} // namespace

TEST_F(LanguagePickerTest, RowsLeaveOutTheLearningLanguage)
{
    struct Case {
        LearnLanguage learning;
        QStringList codes;
        const char *none;
    };
    const QStringList all{"de", "en", "tr", "ar", "uk", "ru", "pl", "ro", "fa", "ku", "sq", "es", "it"};
    // Builds the expected codes in display order: "" for "No translation" first, then the 13
    // languages less the one being learned. That is 1 + 12 = 13 rows for each of the cases below.
    auto without = [&](const char *code) {
        QStringList codes{""};
        for (const QString &c : all)
            if (c != QLatin1String(code))
                codes.append(c);
        return codes;
    };
    for (const Case &c : {Case{LearnLanguage::de, without("de"), "Show the English meaning"},
                          Case{LearnLanguage::en, without("en"), "Words without translation"},
                          Case{LearnLanguage::fa, without("fa"), "Words without translation"}}) {
        SCOPED_TRACE(c.learning.rawValue().toStdString());
        // The vocabulary's language is left out, not the stored learning language (another one).
        env.settings().setValue("learnLanguage", c.learning == LearnLanguage::de ? "fa" : "de");
        // The held jobs are not run in this test: which rows there are depends on the vocabulary's
        // language, which is known before its words have loaded.
        auto vocabulary = makeVocabulary(c.learning);
        LanguagePickerModel picker;
        picker.setVocabulary(vocabulary.get());
        picker.setInterfaceLanguage("en");
        EXPECT_EQ(column(*picker.rows(), "code"), c.codes);
        EXPECT_EQ(picker.rows()->count(), 13);
        EXPECT_EQ(row(picker, "", "title"), "No translation");
        EXPECT_EQ(row(picker, "", "subtitle"), c.none);
        EXPECT_EQ(row(picker, "", "identifier"), "language.none");
        EXPECT_EQ(row(picker, "tr", "identifier"), "language.tr");
    }
    // A picker without a vocabulary must still fill its rows from the learning language handed to
    // it directly.
    LanguagePickerModel picker;
    picker.setLearnLanguage(LearnLanguage::en);
    picker.setInterfaceLanguage("en");
    EXPECT_EQ(row(picker, "de", "title"), "Deutsch");
    EXPECT_EQ(row(picker, "de", "subtitle"), "German");
    EXPECT_EQ(row(picker, "ar", "title"), QString::fromUtf8("العربية"));
    // Changing the interface language on a filled picker must rewrite the subtitles: Turkish was
    // "Turkish" and becomes "Türkisch", while titles are the languages' own names.
    picker.setInterfaceLanguage("de");
    EXPECT_EQ(row(picker, "tr", "subtitle"), QString::fromUtf8("Türkisch"));
}

TEST_F(LanguagePickerTest, TheCheckMarkFollowsAnExplicitChoiceOrAStoredLanguage)
{
    installGerman();
    auto vocabulary = makeVocabulary();
    LanguagePickerModel picker;
    picker.setLearnLanguage(LearnLanguage::de);
    picker.setVocabulary(vocabulary.get());

    struct Case {
        const char *code;
        bool chosen;
        QStringList selected;
    };
    // An empty code marks "No translation" only if it was chosen; unchosen, it means nothing has
    // been decided. "tr" is marked with or without the flag. "de" is the language being learned
    // and "zz" is unknown, so neither has a row to mark.
    for (const Case &c : {Case{"", false, {}}, Case{"", true, {""}}, Case{"tr", false, {"tr"}},
                          Case{"tr", true, {"tr"}}, Case{"de", true, {}}, Case{"zz", true, {}}}) {
        SCOPED_TRACE(std::string(c.code) + (c.chosen ? " chosen" : ""));
        // Both values are set in each case, so none depends on what the case before left. The
        // picker stays the same throughout, so it has to follow the vocabulary's changes.
        vocabulary->setLanguageCode(QString::fromUtf8(c.code));
        vocabulary->setLanguageChosen(c.chosen);
        EXPECT_EQ(marked(*picker.rows(), "selected"), c.selected);
    }

    // A tap goes through the vocabulary: stored, explicit, logged; "No translation" keeps its mark.
    picker.choose("ar");
    EXPECT_EQ(env.settings().string("nativeLanguage"), "ar");
    EXPECT_EQ(marked(*picker.rows(), "selected"), (QStringList{"ar"}));
    picker.choose("");
    EXPECT_EQ(marked(*picker.rows(), "selected"), (QStringList{""}));
    EXPECT_EQ(chooserLines(env), (QStringList{"language: native ar", "language: native none"}));
    LanguagePickerModel later; // the page shown again
    later.setVocabulary(vocabulary.get());
    // An empty code alone would mark nothing, so the mark here shows that the explicit choice is
    // kept by the vocabulary and not by the picker that was tapped.
    EXPECT_EQ(marked(*later.rows(), "selected"), (QStringList{""}));
}

TEST_F(LanguagePickerTest, LanguagesWithoutTranslationsSayOnceTheVocabularyHasLoaded)
{
    installGerman();
    auto vocabulary = makeVocabulary();
    LanguagePickerModel picker;
    picker.setLearnLanguage(LearnLanguage::de);
    picker.setInterfaceLanguage("en");
    picker.setVocabulary(vocabulary.get());
    // Until loading has finished, a language without words cannot be told from one whose words are
    // still to come, so no row may announce a missing translation yet.
    for (const QString &subtitle : column(*picker.rows(), "subtitle"))
        EXPECT_FALSE(subtitle.contains("coming soon")) << "not loaded yet: " << subtitle.toStdString();

    jobs.runAll();
    ASSERT_TRUE(vocabulary->hasVocabulary());
    EXPECT_EQ(row(picker, "tr", "subtitle"), "Turkish");
    EXPECT_EQ(row(picker, "ar", "subtitle"), "Arabic");
    // Turkish and Arabic have files among the three that were copied; Ukrainian has none, so only
    // its subtitle gets the addition.
    EXPECT_EQ(row(picker, "uk", "subtitle"), QString::fromUtf8("Ukrainian · Translation coming soon"));
    EXPECT_EQ(row(picker, "", "subtitle"), "Show the English meaning");
}

// --- The views

namespace {

class LanguageViewsTest : public LanguagePickerTest {
protected:
    QQuickItem *item(const char *name) { return screen.item(QString::fromLatin1(name)); }
    // Emits the item's clicked signal directly, with no pointer event. It therefore also works for
    // a card outside the window, but it does not show that a real click would reach the item.
    static void tap(QQuickItem *button) { QMetaObject::invokeMethod(button, "clicked"); }
    QVariant settings() { return QVariant::fromValue<QObject *>(&env.settings()); }

    // Declared in the most derived fixture, so the view is destroyed before the settings in the
    // base class that it was given.
    OffscreenView screen{QStringLiteral("choosers")};
};

} // namespace

TEST_F(LanguageViewsTest, WelcomeChooserEnablesContinueOnceALanguageIsChosen)
{
    QQuickItem *view = screen.show("LanguageChoiceView",
                                   {{"mode", int(LanguageChoiceModel::Mode::Welcome)}, {"settings", settings()}});
    ASSERT_NE(view, nullptr);
    ASSERT_NE(item("learn.en"), nullptr);
    QQuickItem *next = item("welcome.next.button");
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(item("welcome.next")->isVisible());
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(next->property("text").toString(), "Choose a language");
    const auto [light, dark] = screen.grabBoth("chooser-welcome");
    EXPECT_GT(OffscreenView::brightness(light), OffscreenView::brightness(dark) + 40);

    // The signal is declared by the view and reached through a plain QQuickItem, so there is no
    // member pointer to connect to; the spy has to name it as text.
    QSignalSpy continued(view, SIGNAL(continueRequested()));
    tap(item("learn.en"));
    EXPECT_EQ(env.settings().string("learnLanguage"), "en");
    EXPECT_TRUE(next->isEnabled());
    EXPECT_EQ(next->property("text").toString(), "Continue");
    EXPECT_EQ(item("learn.en.mark")->property("name").toString(), "checkmark.circle.fill");
    EXPECT_EQ(item("learn.de.mark")->property("name").toString(), "circle");
    tap(next);
    EXPECT_EQ(continued.count(), 1);

    // The selected card's outline is the accent, the others' none: look at the left edge's middle.
    const QImage frame = screen.grabBoth("chooser-welcome-chosen").second;
    const QColor accent = Theme::instance()->colors()->accent(); // the dark one, drawn last
    QQuickItem *chosen = item("learn.en.outline");
    QQuickItem *other = item("learn.de.outline");
    ASSERT_TRUE(chosen && other);
    // Samples 1.5 pixels in from the left edge, at half height, where the outline runs. The two
    // limits differ on purpose: the chosen card must match the accent closely, within 12, while
    // the other must miss it even with a limit of 40.
    EXPECT_TRUE(test::nearColour(test::pixelIn(frame, chosen, {1.5, chosen->height() / 2}), accent, 12));
    EXPECT_FALSE(test::nearColour(test::pixelIn(frame, other, {1.5, other->height() / 2}), accent, 40));
    screen.resize(QSize(390, 1500)); // the whole page
    screen.grabBoth("chooser-welcome-full");
}

TEST_F(LanguageViewsTest, TheCardsPromiseOnlyWhatIsInstalledAndFitTheNarrowestPhone)
{
    // Resized before the view is shown, so the page is laid out at this width from the start. The
    // height leaves room for the cards further down.
    screen.resize(QSize(360, 1500));
    QQuickItem *view = screen.show("LanguageChoiceView",
                                   {{"mode", int(LanguageChoiceModel::Mode::Welcome)}, {"settings", settings()}});
    ASSERT_NE(view, nullptr);
    ASSERT_NE(item("learn.en.offer"), nullptr);
    EXPECT_EQ(item("learn.en.offer")->property("text").toString(), "Lessons not installed yet"); // "A1 – C1" before
    EXPECT_TRUE(item("learn.de.offer")->property("text").toString().startsWith(QString::fromUtf8("A1 – C1")));
    EXPECT_TRUE(item("learn.de.promise")->isVisible());
    EXPECT_FALSE(item("learn.en.promise")->isVisible()) << "English's lessons are not installed";
    screen.grabBoth("chooser-welcome-360");
    EXPECT_EQ(textFaults(screen.window), QStringList{});
}

TEST_F(LanguageViewsTest, SettingsChooserHasNoWelcomePartsAndClosesOnAChoice)
{
    env.settings().setValue("learnLanguage", "de");
    QQuickItem *view = screen.show("LanguageChoiceView",
                                   {{"mode", int(LanguageChoiceModel::Mode::Settings)}, {"settings", settings()}});
    ASSERT_NE(view, nullptr);
    // In this mode the welcome part still exists in the view and is only hidden, so the lookup
    // finds an item to ask.
    EXPECT_FALSE(item("welcome.next")->isVisible());
    EXPECT_EQ(view->property("title").toString(), "Learning language");
    ASSERT_NE(item("soon.fr"), nullptr);
    EXPECT_TRUE(item("soon.fr")->isVisible());
    screen.resize(QSize(390, 1500));
    screen.grabBoth("chooser-settings");

    tap(item("soon.fr"));
    EXPECT_EQ(item("soon.fr.badge")->property("text").toString(), "Noted");
    screen.grabBoth("chooser-settings-wished");

    // Made after the tap on the wish, so the count covers the language tap alone.
    QSignalSpy dismissed(view, SIGNAL(dismiss()));
    tap(item("learn.fa"));
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_EQ(env.settings().string("learnLanguage"), "fa");
}

TEST_F(LanguageViewsTest, NativeLanguagePageMarksTheChoiceAndStaysOpen)
{
    installGerman();
    auto vocabulary = makeVocabulary();
    // Loads the words before the page is made, so the view starts from a loaded vocabulary. The
    // code set next is not flagged as chosen; a stored language is marked without that.
    jobs.runAll();
    vocabulary->setLanguageCode("tr");
    QQuickItem *view = screen.show("LanguagePickerView", {{"vocabulary", QVariant::fromValue<QObject *>(vocabulary.get())}});
    ASSERT_NE(view, nullptr);
    ASSERT_NE(item("language.none"), nullptr);
    EXPECT_EQ(item("language.de"), nullptr) << "German is being learned";
    EXPECT_EQ(item("language.tr.check")->property("name").toString(), "checkmark");
    EXPECT_EQ(item("language.none.check")->property("name").toString(), "");
    screen.resize(QSize(390, 1000));
    screen.grabBoth("native-language");

    // A real click, unlike tap: the point 40, 10 inside the row is mapped to window coordinates,
    // so the row must lie within the window. The resize above gives the page the height for that.
    QTest::mouseClick(&screen.window, Qt::LeftButton, {}, item("language.none")->mapToScene({40, 10}).toPoint());
    EXPECT_EQ(vocabulary->languageCode(), "");
    // An empty code by itself earns no mark, so this check mark shows that the click was recorded
    // as an explicit choice.
    EXPECT_EQ(item("language.none.check")->property("name").toString(), "checkmark");
    EXPECT_EQ(item("language.tr.check")->property("name").toString(), "");
}

TEST_F(LanguageChoiceTest, ACardPictureIsDrawnAsTheWholePictureScaledToFillAndCroppedAtEverySize)
{
    // The picture is decoded at the size it is drawn; it must still show the whole file scaled to
    // fill the box and centred, as sharp as the file allows, and a box that grows takes it again
    // at the new size rather than blowing up the smaller one.
    const QImage whole(QStringLiteral(":/resources/lang-de.jpg"));
    ASSERT_FALSE(whole.isNull());
    // The whole file drawn into the box, scaled to fill and centred.
    const auto expected = [&](QSize box) {
        // The larger ratio fills the box and lets the other side overflow. For a picture of 600 ×
        // 300 and a box of 150 × 150 the ratios are 0.25 and 0.5; at 0.5 the visible part is 300 ×
        // 300 source pixels, starting at x = 150 and y = 0.
        const qreal scale = std::max(qreal(box.width()) / whole.width(), qreal(box.height()) / whole.height());
        const QSizeF part(box.width() / scale, box.height() / scale);
        QImage frame(box, QImage::Format_RGB32);
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(), QSizeF(box)), whole,
                          QRectF(QPointF((whole.width() - part.width()) / 2, (whole.height() - part.height()) / 2), part));
        return frame;
    };
    // The mean difference per channel (0 … 255) of the two frames averaged over blocks of 6 × 6
    // pixels: a picture scaled, cropped or placed otherwise differs by far more than the filters.
    const auto difference = [](const QImage &a, const QImage &b) {
        const auto blocks = [](const QImage &frame) {
            return frame.convertToFormat(QImage::Format_RGB32)
                .scaled(frame.size() / 6, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        };
        const QImage x = blocks(a);
        const QImage y = blocks(b);
        double sum = 0;
        for (int row = 0; row < x.height(); ++row)
            for (int column = 0; column < x.width(); ++column) {
                const QRgb p = x.pixel(column, row);
                const QRgb q = y.pixel(column, row);
                sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            }
        // The sum runs over three channels of each block, hence the factor 3. If each block were
        // off by 3 in red alone, the result would be 1.0, still under the limit of 1.5 used below.
        return sum / (3.0 * x.width() * x.height());
    };
    // How much neighbouring pixels differ: a picture blown up from a smaller one has less of it.
    const auto detail = [](const QImage &frame) {
        // Compares horizontal neighbours only, from the second column on. An evenly coloured frame
        // gives 0, and softer edges give a smaller sum. The sum grows with the frame, so only
        // frames of equal size can be compared.
        const QImage grey = frame.convertToFormat(QImage::Format_Grayscale8);
        double sum = 0;
        for (int row = 0; row < grey.height(); ++row) {
            const uchar *line = grey.constScanLine(row);
            for (int column = 1; column < grey.width(); ++column)
                sum += std::abs(int(line[column]) - int(line[column - 1]));
        }
        return sum;
    };

    OffscreenView screen{"choosers", QSize(320, 150)};
    ASSERT_NE(screen.show("CardPicture", {{"source", QStringLiteral("qrc:/resources/lang-de.jpg")}}), nullptr);
    // The order matters: the box first narrows and then grows from 150 × 150 to 900 × 300, the
    // step at which a picture kept at the smaller size would look blurred. The proportions change
    // too, so the crop must be worked out anew.
    for (const QSize box : {QSize(320, 150), QSize(150, 150), QSize(900, 300)}) {
        screen.resize(box);
        // The resize takes effect with a later frame; waiting for one keeps the grab from showing
        // the picture at the previous size.
        ASSERT_TRUE(waitForFrame(screen.window));
        const QImage drawn = screen.window.grabWindow();
        // The comparison walks both frames with the first one's dimensions, so they must be
        // equally large before it is called.
        ASSERT_EQ(drawn.size(), box);
        const QImage wanted = expected(box);
        EXPECT_LT(difference(drawn, wanted), 1.5) << box.width() << "x" << box.height();
        // Averaging over blocks hides blur, so the difference above cannot notice a picture that
        // was enlarged. This check does: the drawn frame must keep more than nine tenths of the
        // reference's detail.
        EXPECT_GT(detail(drawn), 0.9 * detail(wanted)) << box.width() << "x" << box.height();
    }
}
