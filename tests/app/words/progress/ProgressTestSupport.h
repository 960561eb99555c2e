#pragma once
// What the Progress tab's tests share: a small German vocabulary with one world per case that
// counts, the real stores in a temporary folder, and takes with chosen flagged sounds.
#include <memory>
#include <string>
#include <vector>

#include <QLocale>
#include <QTest>

#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/settings/LaunchHooks.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/foundation/stores/WordProgressStore.h"
#include "app/words/progress/ProgressTabModel.h"
#include "core/review/ReviewState.h"
#include "support/TempAppEnvironment.h"

namespace quendal::testing {

// "lake": "Boot" in both lessons; "first-steps": no region; "forest" twice, the later one
// without learned words; "empty": no lessons.
inline constexpr char kProgressVocabulary[] = R"({
  "languages": [],
  "worlds": [
    {"id": "lake", "de": "Am See", "en": "By the lake", "topics": [
      {"id": "water", "de": "Wasser", "en": "Water", "lessons": [["Boot", "Ufer"], ["Boot", "Welle"]]}
    ]},
    {"id": "first-steps", "de": "Erste Schritte", "en": "First steps", "topics": [
      {"id": "greetings", "de": "Grüßen", "en": "Greetings", "lessons": [["Hallo", "danke"]]}
    ]},
    {"id": "forest", "de": "Im Wald", "en": "In the forest", "topics": [
      {"id": "trees", "de": "Bäume", "en": "Trees", "lessons": [["Baum", "Wald"]]}
    ]},
    {"id": "empty", "de": "Leer", "en": "Nothing yet", "topics": [
      {"id": "none", "de": "Nichts", "en": "Nothing", "lessons": []}
    ]},
    {"id": "forest", "de": "Tiefer Wald", "en": "Deep forest", "topics": [
      {"id": "ground", "de": "Boden", "en": "Ground", "lessons": [["Pilz", "Moos", "Farn"]]}
    ]}
  ],
  "words": {
    "Boot": {"a": "das", "s": "n", "c": "A1", "r": 10},
    "Ufer": {"a": "das", "s": "n", "c": "A1", "r": 11},
    "Welle": {"a": "die", "s": "n", "c": "A2", "r": 12},
    "Hallo": {"s": "i", "c": "A1", "r": 1},
    "danke": {"s": "i", "c": "A1", "r": 2},
    "Baum": {"a": "der", "s": "n", "c": "A1", "r": 20},
    "Wald": {"a": "der", "s": "n", "c": "A1", "r": 21}
  }
})";

class ProgressStores {
public:
    explicit ProgressStores(bool withVocabulary = true)
    {
        // English titles whatever the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        if (withVocabulary) {
            TempAppEnvironment::writeFileAt(env.redirectResources() + "/vocab_de.json", kProgressVocabulary);
            vocabulary = std::make_unique<VocabularyStore>(env.settings(), LearnLanguage::de, VocabularyStore::Setup{QStringList{}, {}});
            loaded = QTest::qWaitFor([&] { return !vocabulary->isLoading(); }, 5000) && vocabulary->hasVocabulary();
        }
        learning = std::make_unique<LearningStore>(env.stores());
        wordProgress = std::make_unique<WordProgressStore>(env.stores());
    }
    ~ProgressStores() { QLocale::setDefault(QLocale::c()); }

    // Puts a word in review in the given box.
    void review(const std::string &word, std::int64_t box)
    {
        ReviewState state;
        state.box = box;
        learning->setWordState(word, state);
    }

    // Records an attempt at the word that flags these sounds (besides one fine sound and
    // `uncertain` uncertain ones), a minute after the one before.
    WordProgressStore::Trend attempt(const std::string &word, const std::vector<std::string> &flagged, int uncertain = 0)
    {
        env.time().advance(std::chrono::minutes(1));
        std::vector<PhoneResult> phones{{"a", -0.5, PhonemeScoring::Verdict::fine}};
        for (const std::string &sound : flagged)
            phones.push_back({sound, -4.0, PhonemeScoring::Verdict::flagged});
        for (int i = 0; i < uncertain; ++i)
            phones.push_back({"ç", -2.0, PhonemeScoring::Verdict::uncertain});
        return wordProgress->record(word, phones, "practice");
    }

    TempAppEnvironment env;
    std::unique_ptr<VocabularyStore> vocabulary;
    std::unique_ptr<LearningStore> learning;
    std::unique_ptr<WordProgressStore> wordProgress;
    // The launch keys of one run.
    LaunchHooks launch;
    bool loaded = false;
};

} // namespace quendal::testing
