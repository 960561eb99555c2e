// The practice screen's star drawn offscreen: saving a text, removing a bare own word at once,
// and asking first before an own word goes with the article, plural, translation or example the
// learner typed (Cancel keeps it, Remove removes it).
#include <functional>

#include <gtest/gtest.h>

#include <QQuickItem>

#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/stores/WordListStore.h"
#include "app/practice/PracticeViewModel.h"
#include "app/speech/SpeechSettings.h"
#include "support/OffscreenView.h"
#include "tests/app/practice/FakePracticeAudio.h"
#include "tests/support/FakeAudioInput.h"
#include "tests/support/TempAppEnvironment.h"
#include "tests/app/practice/NoEnvironment.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Drives the practice screen's star through the real QML view and a real word list store, to pin
// down when a second tap removes an own word and when it only asks. The constructor opens the view
// model over the screen's own stores; saveWith() then saves "Tisch" by tapping and edits the
// stored word, and the tests tap again. Outcomes are read from the view model, the store and the
// question's visibility. When the view yields no model the constructor returns early, so tests
// check model for null first.
struct SavedScreen {
    TempAppEnvironment env;
    SpeechSettings speech{env.settings(), nullptr};
    RecordingStore store{env.stores(), env.settings()};
    WordListStore words{env.stores()};
    FakePracticeAudio audio;
    // Declared after the stores and the audio, so it is destroyed before them: the model is handed
    // raw pointers to those members. The model pointer below is borrowed from the view's property.
    OffscreenView screen{QStringLiteral("practice")};
    PracticeViewModel *model = nullptr;

    SavedScreen()
    {
        speech.setAutoListen(false);
        // Comes before show(), so the settings are already shared when the view loads.
        SpeechSettings::shareWithQml(&speech);
        QQuickItem *view = screen.show("PracticeView", withoutEnvironment({{"text", QStringLiteral("Tisch")}}));
        model = view ? qvariant_cast<PracticeViewModel *>(view->property("model")) : nullptr;
        if (!model)
            return;
        PracticeViewModel::Setup setup;
        // Null stands in for the microphone and the error centre, and the assessment callback is
        // empty, because no take is recorded here.
        setup.session = {env.sharedTime(), env.sharedTime(), nullptr, &store, &audio, nullptr, {}};
        setup.session.speech = &speech;
        setup.wordList = &words;
        model->open(std::move(setup));
    }
    void tap(const char *name)
    {
        // A failed ASSERT leaves only this helper; the calling test runs on.
        QQuickItem *item = screen.item(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(item->isVisible()) << name;
        QMetaObject::invokeMethod(item, "clicked");
        settle();
    }
    // Saves "Tisch" through the star and gives the own word `detail`.
    void saveWith(const std::function<void(SavedWord &)> &detail)
    {
        tap("practice.save");
        ASSERT_EQ(words.count(), 1);
        // The list is a copy, so the edit reaches the store only through setWords().
        std::vector<SavedWord> list = words.words();
        detail(list[0]);
        words.setWords(list);
    }
    bool asking() const { return screen.item(QStringLiteral("practice.confirmRemove"))->isVisible(); }
};

TEST(PracticeSaved, ABareOwnWordGoesAtOnceOneWithTypedDetailsAsksFirst)
{
    struct Case {
        const char *name;
        std::function<void(SavedWord &)> detail;
        bool asks;
    };
    // One typed detail is enough to ask. A translation of two spaces counts as nothing typed, so
    // that word goes at once.
    const Case cases[] = {
        {"bare", [](SavedWord &) {}, false},
        {"blank translation", [](SavedWord &w) { w.translation = "  "; }, false},
        {"translation", [](SavedWord &w) { w.translation = "table"; }, true},
        {"plural", [](SavedWord &w) { w.plural = "Tische"; }, true},
        {"example", [](SavedWord &w) { w.example = "Der Tisch ist rund."; }, true},
        {"article", [](SavedWord &w) { w.article = Article::der; }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh screen per case starts with an empty word list, which the count of 1 in
        // saveWith() relies on.
        SavedScreen s;
        ASSERT_NE(s.model, nullptr);
        s.saveWith(c.detail);
        ASSERT_TRUE(s.model->saved());
        EXPECT_FALSE(s.asking());

        s.tap("practice.save");
        EXPECT_EQ(s.asking(), c.asks);
        EXPECT_EQ(s.model->saved(), c.asks) << "kept while the question stands";
        if (c.asks) {
            EXPECT_TRUE(s.model->removalQuestion().contains(QString::fromUtf8("“Tisch”")));
        }
    }
}

TEST(PracticeSaved, CancelKeepsTheOwnWordRemoveRemovesIt)
{
    SavedScreen s;
    ASSERT_NE(s.model, nullptr);
    s.saveWith([](SavedWord &w) { w.translation = "table"; });
    s.tap("practice.save");
    ASSERT_TRUE(s.asking());
    s.screen.grabBoth("practice-confirm-remove");
    s.tap("practice.confirmRemove.cancel");
    EXPECT_FALSE(s.asking());
    // Cancel must leave the typed translation as well as the word, and the next tap must ask
    // again.
    ASSERT_EQ(s.words.count(), 1);
    EXPECT_EQ(s.words.words()[0].translation, "table");

    s.tap("practice.save");
    ASSERT_TRUE(s.asking());
    s.tap("practice.confirmRemove.delete");
    EXPECT_FALSE(s.asking());
    EXPECT_EQ(s.words.count(), 0);
    EXPECT_FALSE(s.model->saved());
    EXPECT_EQ(s.screen.item(QStringLiteral("practice.save"))->property("text").toString(), "Save");
}

} // namespace
