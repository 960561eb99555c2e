#pragma once
// The learner's own words, newest first, kept in "words.json" in Application Support: one list
// for every learning language. Loaded once at construction; every change is saved at once,
// synchronously, pretty-printed with sorted keys.
//
// Matching, used by every call that takes a text: an entry matches when its text, lower-cased
// (full case mapping), equals the given text lower-cased; no trimming, no article stripping.
// Of several matches, the first in the list is used.
//
// UI thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/lists/RecordListModel.h"
#include "app/foundation/stores/SavedWord.h"
#include "app/foundation/stores/StoreContext.h"

namespace quendal {


class WordListStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app's services make the word list store.")
    // One row per word (the fields of SavedWord::toVariant), newest first, keyed by id.
    Q_PROPERTY(quendal::RecordListModel *words READ wordModel CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY wordsChanged)

public:
    // The learner's current words, newest first.
    using WordSource = std::function<std::vector<SavedWord>()>;

    // Loads the file (a missing or unreadable file gives an empty list, reported by UserFile).
    // The context's clock dates new words.
    explicit WordListStore(const StoreContext &context, QObject *parent = nullptr);
    ~WordListStore() override;

    const std::vector<SavedWord> &words() const { return m_words; }
    // Replaces the list (an equal list announces nothing); the caller then calls save().
    void setWords(std::vector<SavedWord> words);
    int count() const { return int(m_words.size()); }
    // The context's "words.json", fixed at construction.
    const QString &file() const { return m_file; }

    // Writes the list to the file.
    void save();
    // Replaces the first entry matching `word.text` as a whole, or inserts `word` at the front; saves.
    void upsert(const SavedWord &word);
    // Fills the first matching entry's details (article or no article, plural, translation,
    // example, example translation, translation source) from those `word` has, keeping the
    // entry's id, text, date and source; without a match inserts `word` at the front. Saves.
    void merge(const SavedWord &word);
    // Trims `text`; returns the entry matching it, or a new entry (new id, now, `source`) inserted
    // at the front and saved. A text empty after trimming is refused: nothing.
    std::optional<SavedWord> add(const std::string &text, std::optional<std::string> source = std::nullopt);
    // Whether an entry matches `text` as given.
    bool contains(const std::string &text) const;
    // Removes every matching entry (the others keep their order) and saves.
    void remove(const std::string &text);

    // A source of the current words that holds this store weakly: empty once the store is gone.
    // For the vocabulary store's lookups, which call it afresh each time.
    WordSource wordSource() const;

    // For the views; follows every change of the list.
    RecordListModel *wordModel() { return &m_wordModel; }
    // add(text, source) with an empty source as none; false when refused.
    Q_INVOKABLE bool addText(const QString &text, const QString &source = {});
    Q_INVOKABLE bool hasText(const QString &text) const;
    Q_INVOKABLE void removeText(const QString &text);

signals:
    void wordsChanged();

private:
    // Index of the first entry matching `text`, or -1.
    int indexOf(const std::string &text) const;
    Instant now() const;

    std::shared_ptr<const Clock> m_clock;
    QString m_file;
    std::vector<SavedWord> m_words;
    RecordListModel m_wordModel;
};

} // namespace quendal
