#pragma once
// The course content of one learning language: the grammar index (read once, at
// construction) and every other content file read on first request, decoded and kept for the
// store's life. Lives on the UI thread; reads happen synchronously on it. Nothing here throws or
// reports to the error centre: content that cannot be had is returned as nothing.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/lists/RecordListModel.h"
#include "app/foundation/settings/LearnLanguage.h"
#include "core/content/Dialog.h"
#include "core/content/GrammarTopic.h"
#include "core/content/LevelUnits.h"
#include "core/content/ListeningText.h"
#include "core/content/ReadingText.h"
#include "core/vocabulary/Levels.h"

namespace quendal {

class ContentStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app's services make the content store.")
    // The grammar index for the views: rows with id, level, title, term, order and cards.
    Q_PROPERTY(quendal::RecordListModel *grammarIndex READ grammarIndexModel CONSTANT)
    // Level codes ("A1" …) that have grammar topics, in level order.
    Q_PROPERTY(QStringList grammarLevels READ grammarLevelCodes CONSTANT)

public:
    // Text key ("rule.title", "c3.why", …) → translation.
    using TextTranslations = std::map<std::string, std::string, std::less<>>;
    // A grammar-translation file: topic id → its text translations.
    using GrammarTranslations = std::map<std::string, TextTranslations, std::less<>>;

    // Loads the grammar index of `language`; a missing or bad index logs one line and leaves the
    // index empty.
    explicit ContentStore(LearnLanguage language, QObject *parent = nullptr);
    LearnLanguage language() const { return m_language; }
    ~ContentStore() override;

    // Sorted by `order`; entries of equal order keep their file order.
    const std::vector<GrammarIndexEntry> &grammarIndex() const { return m_grammarIndex; }
    // The index entries of one level, in index order.
    std::vector<GrammarIndexEntry> grammarEntries(CEFRLevel level) const;
    // The levels with at least one index entry, A1 first.
    std::vector<CEFRLevel> grammarLevels() const;

    // Cached lookups: the first successful call reads and decodes the file, later calls answer
    // from memory. Null when the file is missing, unreadable or does not decode; nothing is
    // cached then, so the next call tries again. A returned pointer stays valid while the store
    // lives. Ids containing "/", "\" or ".." name no file and give null.
    const GrammarTopic *topic(std::string_view id);
    const LevelUnits *units(CEFRLevel level);
    const Dialog *dialog(std::string_view id);
    const ListeningText *listening(std::string_view id);
    const ReadingText *reading(std::string_view id);

    // The translations of one topic's texts into a native language; empty when the code is empty,
    // the language has no file (remembered for the store's life) or the topic is not in it.
    // The reference stays valid while the store lives.
    const TextTranslations &translations(std::string_view topicId, std::string_view nativeCode);

    // Whether an id taken from a content file may be part of a file name.
    static bool isSafeId(std::string_view id);

    RecordListModel *grammarIndexModel() { return &m_grammarIndexModel; }
    QStringList grammarLevelCodes() const;

signals:
    // A cache gained an entry.
    void topicsChanged();
    void unitsChanged();
    void dialogsChanged();
    void listeningsChanged();
    void readingsChanged();
    void translationsChanged();

private:
    template <class T, class Key, class Cache>
    const T *cached(Cache &cache, const Key &key, const QString &fileName, void (ContentStore::*changed)());

    LearnLanguage m_language;
    std::vector<GrammarIndexEntry> m_grammarIndex;
    RecordListModel m_grammarIndexModel;
    std::map<std::string, GrammarTopic, std::less<>> m_topics;
    std::map<CEFRLevel, LevelUnits> m_units;
    std::map<std::string, Dialog, std::less<>> m_dialogs;
    std::map<std::string, ListeningText, std::less<>> m_listenings;
    std::map<std::string, ReadingText, std::less<>> m_readings;
    std::map<std::string, GrammarTranslations, std::less<>> m_translations;
    // Topic ids whose failure has been logged: views ask often, the log says it once.
    std::set<std::string, std::less<>> m_loggedMissingTopics;
};

} // namespace quendal
