/*
 * Gives each test one object that owns everything a sheet model needs, so a test builds a rig,
 * checks `loaded`, and passes `ownSetup()` or `importSetup()` to its model. The constructor writes
 * the dictionary files and the native language first, then makes the stores over them and waits
 * for the vocabulary in real time. Translator answers run on the environment's virtual clock
 * instead, so they stay pending until a test calls `settle()`. The setups carry raw pointers into
 * the rig, which therefore has to outlive the models opened with them.
 */
#pragma once
// What the own-word and import tests share: a small German dictionary with Turkish, English and
// Persian translations, the real stores in a temporary folder (the dictionary sees the own words
// as the app wires it), a translator that answers in virtual time, and a clipboard and URL
// opener that record what they are given.
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include <QLocale>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/devices/Clipboard.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/stores/CustomRoadStore.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/foundation/stores/WordListStore.h"
#include "app/words/OwnWordModel.h"
#include "app/words/OwnWordTranslator.h"
#include "app/words/WordImportModel.h"
#include "support/FakeDevices.h"
#include "support/TempAppEnvironment.h"

namespace quendal::testing {

// The entries differ on purpose-relevant points: "essen" has no article or plural, "Haus" and
// "Stuhl" have no example sentence and appear in none of the three translation files below.
inline constexpr char kSheetDictionary[] = R"({
  "languages": [],
  "worlds": [],
  "words": {
    "Tisch": {"a": "der", "p": "Tische", "s": "n", "e": "Der Tisch ist groß.", "r": 500},
    "Apfel": {"a": "der", "p": "Äpfel", "s": "n", "e": "Der Apfel ist rot.", "r": 120},
    "Haus": {"a": "das", "p": "Häuser", "s": "n", "r": 50},
    "Stuhl": {"a": "der", "p": "Stühle", "s": "n", "r": 60},
    "essen": {"s": "v", "e": "Wir essen.", "r": 40}
  }
})";
// The first string is the translation, the optional second one the translated example: "Tisch" has
// both, "Apfel" and "essen" only the word.
inline constexpr char kTurkish[] = R"({"Tisch": ["masa", "Masa büyük."], "Apfel": ["elma"], "essen": ["yemek"]})";
inline constexpr char kEnglish[] = R"({"Tisch": ["table", "The table is big."], "Apfel": ["apple"]})";
inline constexpr char kPersian[] = R"({"Tisch": ["میز"]})";

// Answers in virtual time after `delay`: availability `status`, translations "<to>:<text>"
// unless `fails`.
class FakeTranslator final : public Translator {
public:
    explicit FakeTranslator(Scheduler &scheduler) : m_scheduler(scheduler) {}

    Availability status = Availability::supported;
    bool fails = false;
    // Has to stay below the one second that `settle()` advances, or the answer is still pending
    // afterwards.
    std::chrono::milliseconds delay{300};
    QList<QStringList> checks;   // {from, to}
    QList<QStringList> requests; // {text, from, to}

    void availability(const QString &from, const QString &to, AvailabilityReply reply) override
    {
        checks.append({from, to});
        // `status` is copied when the check is made, so changing it later affects only later
        // checks, not one already waiting.
        m_jobs.push_back(m_scheduler.after(delay, [reply, status = status] { reply(status); }));
    }
    void translate(const QString &text, const QString &from, const QString &to, TranslationReply reply) override
    {
        requests.append({text, from, to});
        std::optional<QString> answer;
        // The outcome is fixed at the request, not at the reply: set `fails` before the call that
        // should fail. "Stuhl" into "tr" answers "tr:Stuhl"; a failure answers with an empty
        // optional.
        if (!fails)
            answer = to + QLatin1Char(':') + text;
        m_jobs.push_back(m_scheduler.after(delay, [reply, answer] { reply(answer); }));
    }

private:
    Scheduler &m_scheduler;
    std::vector<ScheduledJob> m_jobs;
};

class WordSheetRig {
public:
    // `native`: the learner's native language ("" for none).
    explicit WordSheetRig(const QString &native = QStringLiteral("tr"))
    {
        // The default locale is process-wide. Fixing it here keeps locale-dependent text the same
        // on every machine; the destructor leaves the C locale behind, whatever was set before.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const QString resources = env.redirectResources();
        TempAppEnvironment::writeFileAt(resources + "/vocab_de.json", kSheetDictionary);
        TempAppEnvironment::writeFileAt(resources + "/vocab_tr.json", kTurkish);
        TempAppEnvironment::writeFileAt(resources + "/vocab_en.json", kEnglish);
        TempAppEnvironment::writeFileAt(resources + "/vocab_fa.json", kPersian);
        env.settings().setValue("nativeLanguage", native);
        // Made only after the files and the "nativeLanguage" setting are in place, so that its
        // loading finds them.
        vocabulary = std::make_unique<VocabularyStore>(env.settings(), LearnLanguage::de, VocabularyStore::Setup{QStringList{}, {}});
        wordList = std::make_unique<WordListStore>(env.stores());
        learning = std::make_unique<LearningStore>(env.stores());
        roads = std::make_unique<CustomRoadStore>(env.stores());
        // The callback keeps this bare pointer, so a test must not replace `wordList` while the
        // vocabulary can still ask for the own words.
        WordListStore *words = wordList.get();
        vocabulary->setCustomWords([words] {
            std::vector<VocabularyStore::CustomWord> out;
            // Reads the list afresh at each call, so words added after construction are included.
            // An unset `noArticle` counts as false.
            for (const SavedWord &w : words->words())
                out.push_back({w.text, w.article, w.plural, w.translation, w.example, w.exampleTranslation,
                               w.noArticle.value_or(false)});
            return out;
        });
        // The end of loading alone proves nothing, so the content is checked too. Translations are
        // demanded only with a native language; with "" the dictionary is enough. A timeout leaves
        // `loaded` false for the test to assert on.
        loaded = QTest::qWaitFor([&] { return !vocabulary->isLoading(); }, 5000) && vocabulary->hasVocabulary()
            && (native.isEmpty() || !vocabulary->translations().empty());
    }
    ~WordSheetRig() { QLocale::setDefault(QLocale::c()); }

    OwnWordModel::Setup ownSetup()
    {
        return {vocabulary.get(), wordList.get(), learning.get(), translator, &env.time(), LearnLanguage::de};
    }
    WordImportModel::Setup importSetup()
    {
        return {vocabulary.get(), wordList.get(), roads.get(), clipboard, opener, &env.time()};
    }
    // Switches the native language and waits for its translations.
    bool chooseNative(const QString &code)
    {
        // The spy is set up before the switch, so a signal sent during the call is counted and
        // only a later one is waited for. This local `loaded` hides the member, which keeps its
        // value.
        QSignalSpy loaded(vocabulary.get(), &VocabularyStore::translationsChanged);
        vocabulary->setNativeLanguage(code);
        return loaded.count() > 0 || loaded.wait(5000);
    }
    // The stored own word with this text (any case), or none.
    std::optional<SavedWord> stored(const std::string &text) const
    {
        // Lower-casing goes through QString so that umlauts fold as well: "äpfel" finds "Äpfel".
        // The first match is returned as a copy.
        for (const SavedWord &w : wordList->words())
            if (QString::fromStdString(w.text).toLower() == QString::fromStdString(text).toLower())
                return w;
        return std::nullopt;
    }
    // Lets the translator's pending answers arrive.
    void settle() { env.time().advance(std::chrono::seconds(1)); }

    // Declared first, so it is destroyed last: the stores are built on it, and the translator's
    // initializer already needs its clock.
    TempAppEnvironment env;
    std::unique_ptr<VocabularyStore> vocabulary;
    std::unique_ptr<WordListStore> wordList;
    std::unique_ptr<LearningStore> learning;
    std::unique_ptr<CustomRoadStore> roads;
    std::shared_ptr<FakeTranslator> translator = std::make_shared<FakeTranslator>(env.time());
    std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();
    std::shared_ptr<FakeUrlOpener> opener = std::make_shared<FakeUrlOpener>();
    bool loaded = false;
};

} // namespace quendal::testing
