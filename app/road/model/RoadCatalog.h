#pragma once
// The sound road's catalogue: the one maker of roads from the learner's material (lessons,
// review, vocabulary, own words, custom roads, sound topics), the resolver of stored road ids,
// the gate cards of a road, word suggestions for the road editor, and the holder of the
// learning language's word bank, read and decoded off the user-interface thread after the
// constructor has returned. Every call reads the stores again and draws anew; only each level's
// candidate words are kept, per vocabulary. UI thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "app/foundation/settings/LearnLanguage.h"
#include "app/foundation/time/Clock.h"
#include "core/road/RoadBuilders.h"
#include "core/road/RoadLevel.h"
#include "core/road/RoadTexts.h"
#include "core/vocabulary/SeededGenerator.h"
#include "core/vocabulary/ThemeWorld.h"
#include "core/vocabulary/WordBank.h"

namespace quendal {

struct CustomRoad;
class CustomRoadStore;
class LearningStore;
class VocabularyStore;
class WordListStore;

class RoadCatalog : public QObject {
    Q_OBJECT

public:
    // What the catalogue draws on besides the stores; each part has the app's default.
    struct Setup {
        // The time due words are due at; default: the app's clock, as the Learn tab counts them.
        std::shared_ptr<const Clock> clock;
        // Seeds the draws of random roads and suggestions; default: a fresh random seed.
        std::optional<std::uint64_t> seed;
        // Titles in the interface language; default: the application's translations.
        RoadTexts::Lookup texts;
    };

    // The stores a road id may need.
    struct Stores {
        const WordListStore &wordList;
        const CustomRoadStore &customRoads;
        const VocabularyStore &vocabulary;
        const LearningStore &learning;
    };

    // Starts reading the word bank of `language`; logs "wordbank: missing or unreadable" when
    // there is none. Returns before the read has run.
    explicit RoadCatalog(LearnLanguage language, QObject *parent = nullptr);
    RoadCatalog(LearnLanguage language, Setup setup, QObject *parent = nullptr);
    ~RoadCatalog() override;

    // Null until the word bank has loaded, and for good when it is missing or unreadable.
    std::shared_ptr<const WordBank> wordBank() const { return m_wordBank; }
    // The read has ended, either way.
    bool isLoaded() const { return m_loaded; }

    RoadLevel lessonLevel(const Lesson &lesson, const VocabularyStore &vocabulary) const;
    // None when no word is due.
    std::optional<RoadLevel> reviewLevel(const LearningStore &learning, const VocabularyStore &vocabulary) const;
    // None when the level has fewer than five words.
    std::optional<RoadLevel> randomWordsLevel(CEFRLevel level, const VocabularyStore &vocabulary);
    // Every topic's road as the list shows it; its words are drawn when it is opened.
    std::vector<RoadBuilders::TopicRoad> topicRoads(const VocabularyStore &vocabulary) const;
    std::optional<RoadLevel> myWordsLevel(const WordListStore &wordList) const;
    RoadLevel customLevel(const CustomRoad &road) const;
    // The sound roads of the catalogue's learning language.
    std::vector<RoadLevel> soundLevels() const;
    // The road a stored id names, built afresh; none for an id that names no road (now).
    std::optional<RoadLevel> level(const std::string &id, const Stores &stores);
    // One card per word of the road, in order.
    std::vector<RoadGateCard> cards(const RoadLevel &level, const VocabularyStore &vocabulary) const;
    // Up to `count` words of a vocabulary topic (all lessons for none or an unknown topic).
    std::vector<std::string> suggestedWords(const std::optional<std::string> &topic, std::size_t count,
                                            const VocabularyStore &vocabulary);

signals:
    void wordBankChanged();

private:
    LearnLanguage m_language;
    std::shared_ptr<const Clock> m_clock;
    SeededGenerator m_random;
    RoadTexts::Lookup m_texts;
    std::shared_ptr<const WordBank> m_wordBank;
    bool m_loaded = false;
    // Each level's words in the vocabulary last drawn from, found once: finding them looks up
    // every lesson word, while a draw takes ten.
    struct LevelWords {
        std::weak_ptr<const Vocabulary> vocabulary;
        std::map<CEFRLevel, RoadBuilders::WordRefs> words;
    };
    LevelWords m_levelWords;
};

} // namespace quendal
