#pragma once
// What the Words tests share: a small German vocabulary with English translations, the real
// learner stores in a temporary folder, the app's clock and scheduler in virtual time, and
// helpers that put words into review, own words into the list and takes into the recordings.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QLocale>
#include <QTest>
#include <QUuid>

#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/stores/WordListStore.h"
#include "app/foundation/time/AppTime.h"
#include "app/foundation/stores/TakeFiles.h"
#include "app/speech/SpeechSettings.h"
#include "app/words/WordsStores.h"
#include "support/QtPrinters.h"
#include "support/TempAppEnvironment.h"

namespace quendal::testing {

// "Tisch" has a translation and a gloss (the translation wins), "Zug" only a gloss, "Boot" neither.
inline constexpr char kWordsVocabulary[] = R"({
  "languages": [],
  "worlds": [
    {"id": "lake", "de": "Am See", "en": "By the lake", "topics": [
      {"id": "water", "de": "Wasser", "en": "Water", "lessons": [["Boot", "Tisch"]]}
    ]}
  ],
  "words": {
    "Haus": {"a": "das", "p": "Häuser", "s": "n", "c": "A1", "r": 2},
    "Tisch": {"a": "der", "p": "Tische", "s": "n", "c": "A1", "r": 5, "e": "Der Tisch ist groß.", "g": "desk"},
    "Apfel": {"a": "der", "p": "Äpfel", "s": "n", "c": "A1", "r": 6},
    "Zug": {"a": "der", "s": "n", "c": "A1", "r": 7, "g": "train"},
    "Boot": {"a": "das", "s": "n", "c": "A1", "r": 10},
    "Ärger": {"a": "der", "s": "n", "c": "B1", "r": 30},
    "Rathaus": {"a": "das", "s": "n", "c": "A2", "r": 40},
    "Zebra": {"a": "das", "s": "n", "c": "B1", "r": 50},
    "gehen": {"s": "v", "c": "A1", "r": 3, "e": "Wir gehen nach Hause."}
  }
})";

inline constexpr char kWordsTranslations[] = R"({
  "Tisch": ["table", "The table is big."],
  "Haus": ["house"],
  "Rathaus": ["town hall"],
  "gehen": ["to go", "We are going home."]
})";

// The German vocabulary and its translations into `native`, as the files hold them.
struct WordsContent {
    QByteArray vocabulary = kWordsVocabulary;
    QByteArray translations = kWordsTranslations;
    QString native = QStringLiteral("en");
};

class WordsRig {
public:
    explicit WordsRig(const WordsContent &content = {})
    {
        // English dates and titles whatever the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        env.time().setTimeZone(QTimeZone::utc());
        AppTime::install(env.sharedTime());
        const QString resources = env.redirectResources();
        TempAppEnvironment::writeFileAt(resources + "/vocab_de.json", content.vocabulary);
        TempAppEnvironment::writeFileAt(resources + "/vocab_" + content.native + ".json", content.translations);
        env.settings().setValue(QStringLiteral("nativeLanguage"), content.native);
        vocabulary = std::make_unique<VocabularyStore>(env.settings(), LearnLanguage::de, VocabularyStore::Setup{QStringList{}, {}});
        learning = std::make_unique<LearningStore>(env.stores());
        wordList = std::make_unique<WordListStore>(env.stores());
        recordings = std::make_unique<RecordingStore>(env.stores(), env.settings());
        vocabulary->setCustomWords([list = wordList.get()] {
            std::vector<VocabularyStore::CustomWord> words;
            for (const SavedWord &w : list->words())
                words.push_back({w.text, w.article, w.plural, w.translation, w.example, w.exampleTranslation});
            return words;
        });
        loaded = QTest::qWaitFor([&] { return !vocabulary->isLoading(); }, 5000) && vocabulary->hasVocabulary();
        stores.setVocabulary(vocabulary.get());
        stores.setLearning(learning.get());
        stores.setWordList(wordList.get());
        stores.setRecordings(recordings.get());
        stores.setSpeechSettings(&speech);
    }
    ~WordsRig()
    {
        AppTime::install(nullptr);
        QLocale::setDefault(QLocale::c());
    }

    Instant now() const { return env.sharedTime()->now(); }

    // Puts a word in review in the given box, due `dueInDays` days from now.
    void review(const std::string &word, std::int64_t box, double dueInDays = 1, std::int64_t correct = 0,
                std::int64_t wrong = 0)
    {
        ReviewState state;
        state.box = box;
        state.due = now().plusSeconds(dueInDays * 86400);
        state.introduced = now();
        state.correct = correct;
        state.wrong = wrong;
        learning->setWordState(word, state);
    }

    // Adds own words in this order, so the last is the newest.
    void own(const std::vector<std::string> &texts)
    {
        for (const std::string &text : texts)
            wordList->add(text, "own");
    }

    // Keeps takes of `text`, the first given the newest, each one minute older than the one before;
    // returns them as kept.
    std::vector<SavedRecording> takes(const std::string &text, const std::vector<double> &seconds,
                                      double minutesAgo = 0)
    {
        std::vector<SavedRecording> kept;
        std::vector<SavedRecording> list = recordings->recordings();
        for (std::size_t i = 0; i < seconds.size(); ++i) {
            const Uuid id = *Uuid::parse(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
            SavedRecording r{.id = id,
                             .text = text,
                             .date = now().plusSeconds(-60.0 * (minutesAgo + double(i))),
                             .duration = seconds[i],
                             .fileName = SavedRecording::fileNameFor(id),
                             .quality = "ok"};
            EXPECT_TRUE(writeTake(recordings->filePath(r), seconds[i]));
            kept.push_back(r);
        }
        list.insert(list.begin(), kept.begin(), kept.end());
        std::stable_sort(list.begin(), list.end(), [](const auto &a, const auto &b) { return a.date > b.date; });
        recordings->setRecordings(list);
        recordings->rebuildByText();
        recordings->recomputeTotalBytes();
        return kept;
    }

    TempAppEnvironment env;
    SpeechSettings speech{env.settings(), nullptr};
    std::unique_ptr<VocabularyStore> vocabulary;
    std::unique_ptr<LearningStore> learning;
    std::unique_ptr<WordListStore> wordList;
    std::unique_ptr<RecordingStore> recordings;
    WordsStores stores;
    bool loaded = false;
};

} // namespace quendal::testing
