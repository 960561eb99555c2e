/*
 * Builds roads by passing the stores' current contents to RoadBuilders, and loads the language's
 * word bank in the background. The constructor starts the read on a pool thread, and the result is
 * posted back to the application's thread, where it is stored and announced. Stored ids are
 * resolved in level, which picks the matching builder by the id's prefix. Random roads, topic
 * roads and word suggestions draw from the one generator m_random, so with a fixed seed their
 * results depend on the order of the calls.
 */
#include "app/road/model/RoadCatalog.h"

#include <random>

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include "app/foundation/content/ContentFile.h"
#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/log/Log.h"
#include "app/foundation/stores/CustomRoadStore.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/foundation/stores/WordListStore.h"
#include "app/foundation/time/AppTime.h"
#include "app/road/model/RoadTextLookup.h"
#include "core/road/RoadBuilders.h"
#include "core/vocabulary/NativeLanguage.h"

namespace quendal {

namespace {

// Each draw of the device gives an unsigned int, so two are joined to fill 64 bits: draws of 1 and
// 2 give 0x0000000100000002.
std::uint64_t freshSeed()
{
    std::random_device device;
    return (std::uint64_t(device()) << 32) ^ device();
}

QString qText(const std::string &s) { return QString::fromStdString(s); }

std::optional<std::string> stdText(const std::optional<QString> &s)
{
    return s ? std::optional(s->toStdString()) : std::nullopt;
}

// Whether `text` starts with `prefix`; the rest goes to `rest`.
bool startsWith(const std::string &text, std::string_view prefix, std::string &rest)
{
    // compare stops at the end of a shorter text, so a text shorter than the prefix is simply
    // unequal. On a mismatch `rest` keeps its old value; for an id that is just the prefix it
    // becomes empty.
    if (text.compare(0, prefix.size(), prefix) != 0)
        return false;
    rest = text.substr(prefix.size());
    return true;
}

} // namespace

RoadCatalog::RoadCatalog(LearnLanguage language, QObject *parent) : RoadCatalog(language, Setup{}, parent) {}

RoadCatalog::RoadCatalog(LearnLanguage language, Setup setup, QObject *parent)
    : QObject(parent), m_language(language), m_clock(setup.clock ? std::move(setup.clock) : AppTime::sharedClock()),
      m_random(setup.seed.value_or(freshSeed())), m_texts(setup.texts ? std::move(setup.texts) : applicationRoadTexts())
{
    // Tested only in the posted step below; if the catalogue has been destroyed by then, the
    // result is dropped.
    QPointer<RoadCatalog> self(this);
    QThreadPool::globalInstance()->start([self, language] {
        QThread::currentThread()->setPriority(QThread::LowPriority); // utility work
        std::shared_ptr<const WordBank> bank;
        if (const std::optional<QByteArray> data = readContentFile(language, QStringLiteral("wordbank"))) {
            // A decoding error must not leave the pool function as an exception; it ends as a null
            // bank, just like a missing file.
            try {
                bank = std::make_shared<const WordBank>(WordBank::fromData(data->toStdString(), "wordbank"));
            } catch (const std::exception &) {
                bank = nullptr;
            }
        }
        if (!bank)
            Log::line(QStringLiteral("wordbank: missing or unreadable"));
        // Posted to the application object and not to the catalogue, which may already be gone
        // while the worker runs.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, bank] {
                if (!self)
                    return;
                // Both fields are set before the signal, so a slot sees the finished state. The
                // signal also comes when the bank is null, which tells observers that the read has
                // ended.
                self->m_wordBank = bank;
                self->m_loaded = true;
                emit self->wordBankChanged();
            },
            Qt::QueuedConnection);
    });
}

RoadCatalog::~RoadCatalog() = default;

RoadLevel RoadCatalog::lessonLevel(const Lesson &lesson, const VocabularyStore &vocabulary) const
{
    const QString title = vocabulary.lessonTitle(qText(lesson.topic), lesson.number);
    return RoadBuilders::lessonLevel(lesson, vocabulary.vocabulary(), title.toStdString());
}

std::optional<RoadLevel> RoadCatalog::reviewLevel(const LearningStore &learning, const VocabularyStore &vocabulary) const
{
    // Looks up the learner's own words, which the builder gets beside the vocabulary; none means
    // the word is not an own word.
    const auto ownWord = [&vocabulary](const std::string &word) -> std::optional<RoadBuilders::OwnWord> {
        const auto own = vocabulary.customWord(qText(word));
        if (!own)
            return std::nullopt;
        return RoadBuilders::OwnWord{own->text, own->article};
    };
    return RoadBuilders::reviewLevel(learning.words(), m_clock->now(), vocabulary.vocabulary(), ownWord, m_texts);
}

std::optional<RoadLevel> RoadCatalog::randomWordsLevel(CEFRLevel level, const VocabularyStore &vocabulary)
{
    const std::shared_ptr<const Vocabulary> &current = vocabulary.sharedVocabulary();
    if (!current)
        return std::nullopt;
    // A different vocabulary drops the lists of all levels at once. The cache holds it weakly and
    // so does not keep an old one alive; an expired pointer locks to null, which cannot equal
    // `current`, even if the new vocabulary has the old one's address.
    if (m_levelWords.vocabulary.lock() != current)
        m_levelWords = LevelWords{current, {}};
    auto found = m_levelWords.words.find(level);
    // An empty list is kept too, so a level without words is searched only once per vocabulary.
    if (found == m_levelWords.words.end())
        found = m_levelWords.words.emplace(level, RoadBuilders::levelWordRefs(*current, level)).first;
    return RoadBuilders::randomWordsLevel(level, found->second, m_random, m_texts);
}

std::vector<RoadBuilders::TopicRoad> RoadCatalog::topicRoads(const VocabularyStore &vocabulary) const
{
    if (!vocabulary.vocabulary())
        return {};
    return RoadBuilders::topicRoads(*vocabulary.vocabulary());
}

std::optional<RoadLevel> RoadCatalog::myWordsLevel(const WordListStore &wordList) const
{
    std::vector<std::string> texts;
    texts.reserve(wordList.words().size());
    for (const SavedWord &word : wordList.words())
        texts.push_back(word.text);
    return RoadBuilders::myWordsLevel(texts, m_texts);
}

RoadLevel RoadCatalog::customLevel(const CustomRoad &road) const
{
    return RoadBuilders::customLevel(road.id, road.name, road.words, road.focusTopic);
}

std::vector<RoadLevel> RoadCatalog::soundLevels() const
{
    return RoadBuilders::soundLevels(m_language.rawValue().toStdString());
}

// Sound roads are compared by their whole id first, then the prefixes are tried. "vtopic-" answers
// at once with a road or none; the other prefixes fall through when the rest names nothing, and as
// no later test matches them they end at none.
std::optional<RoadLevel> RoadCatalog::level(const std::string &id, const Stores &stores)
{
    for (RoadLevel &road : soundLevels())
        if (road.id == id)
            return std::move(road);
    std::string rest;
    if (startsWith(id, "level-", rest)) {
        if (const auto cefr = levelFromRaw(rest))
            return randomWordsLevel(*cefr, stores.vocabulary);
    }
    if (startsWith(id, "vtopic-", rest)) {
        if (const Vocabulary *vocabulary = stores.vocabulary.vocabulary())
            if (const Topic *topic = vocabulary->topic(rest))
                return RoadBuilders::topicLevel(*topic, m_random);
        return std::nullopt;
    }
    if (id == "mine")
        return myWordsLevel(stores.wordList);
    if (id == "review")
        return reviewLevel(stores.learning, stores.vocabulary);
    if (startsWith(id, "lesson-", rest)) {
        if (const Vocabulary *vocabulary = stores.vocabulary.vocabulary())
            if (const Lesson *lesson = vocabulary->lesson(rest))
                return lessonLevel(*lesson, stores.vocabulary);
    }
    // The rest must parse as a Uuid and belong to a road still in the store, so the id of a
    // deleted road gives none.
    if (startsWith(id, "custom-", rest)) {
        if (const auto uuid = Uuid::parse(rest))
            for (const CustomRoad &road : stores.customRoads.roads())
                if (road.id == *uuid)
                    return customLevel(road);
    }
    return std::nullopt;
}

// Merges three sources for each word: the learner's own entry, the store's translations and the
// vocabulary entry. A word found in none of them still gets a card, with its fields empty, so that
// cards and words keep the same positions.
std::vector<RoadGateCard> RoadCatalog::cards(const RoadLevel &level, const VocabularyStore &vocabulary) const
{
    const QString code = vocabulary.languageCode();
    const bool rightToLeftLanguage =
        NativeLanguage::language(code.toStdString()) && NativeLanguage::isRightToLeft(code.toStdString());
    std::vector<RoadGateCard> cards;
    cards.reserve(level.words.size());
    for (const std::string &word : level.words) {
        const QString w = qText(word);
        const auto own = vocabulary.customWord(w);
        const VocabEntry *entry = vocabulary.vocabulary() ? vocabulary.vocabulary()->entry(word) : nullptr;
        // Chosen field by field: an own word with an example but no plural shows its own example
        // and the vocabulary's plural.
        const auto ownFirst = [](const std::optional<std::string> &ownValue, const std::optional<std::string> &entryValue) {
            return ownValue ? ownValue : entryValue;
        };
        RoadGateCard card;
        card.article = own && own->article ? own->article : entry ? entry->article : std::nullopt;
        const std::optional<QString> translation = vocabulary.translation(w);
        // Without a translation the vocabulary's gloss is shown. The right-to-left flag is set for
        // a real translation only, so a gloss stays left-to-right even for a right-to-left
        // language.
        card.translation = translation ? stdText(translation) : entry ? entry->gloss : std::nullopt;
        card.plural = ownFirst(own ? own->plural : std::nullopt, entry ? entry->plural : std::nullopt);
        card.example = ownFirst(own ? own->example : std::nullopt, entry ? entry->example : std::nullopt);
        card.exampleTranslation = stdText(vocabulary.exampleTranslation(w));
        card.rightToLeft = rightToLeftLanguage && translation.has_value();
        cards.push_back(std::move(card));
    }
    return cards;
}

std::vector<std::string> RoadCatalog::suggestedWords(const std::optional<std::string> &topic, std::size_t count,
                                                     const VocabularyStore &vocabulary)
{
    // Each call may advance the shared generator, so asking again for the same topic can give
    // other words.
    return RoadBuilders::suggestedWords(vocabulary.vocabulary(), topic, count, m_random);
}

} // namespace quendal
