#pragma once
// The own-word sheet's model: adding one word of the learner's own, or editing one. While the
// learner types it looks the word up in the dictionary, says whether it is known and fills the
// empty fields once per entry; a translator may suggest a translation where it supports the
// language pair. Saving keeps only what the dictionary does not already say.
//
//   OwnWordModel { id: model; existingText: "Spaten" }   // empty: a new word
//   Component.onCompleted: model.open(env)
//
// The text of a word being edited cannot change (its review state is keyed by it). Adding a word
// that already is an own word updates that word: it keeps its id, date, source and the details
// the sheet leaves empty.
#include <memory>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/settings/LearnLanguage.h"
#include "app/foundation/stores/SavedWord.h"
#include "app/words/OwnWordForm.h"
#include "app/words/OwnWordTranslator.h"
#include "app/words/WordsEnvironment.h"

namespace quendal {

class Clock;
class LearningStore;
class VocabularyStore;
class WordListStore;
struct VocabEntry;

class OwnWordModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // Input, read by open(): the text of the own word to edit; empty for a new word.
    Q_PROPERTY(QString existingText MEMBER m_existingText NOTIFY existingTextChanged FINAL)

    Q_PROPERTY(bool editing READ editing NOTIFY openedChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY openedChanged FINAL)
    Q_PROPERTY(QString saveTitle READ saveTitle NOTIFY openedChanged FINAL)
    Q_PROPERTY(bool canSave READ canSave NOTIFY textChanged FINAL)

    // The form. `articleIndex`: 0 none, 1 der, 2 die, 3 das.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
    Q_PROPERTY(int articleIndex READ articleIndex WRITE setArticleIndex NOTIFY formChanged FINAL)
    Q_PROPERTY(QStringList articleOptions READ articleOptions CONSTANT FINAL)
    Q_PROPERTY(QString plural READ plural WRITE setPlural NOTIFY formChanged FINAL)
    Q_PROPERTY(QString translation READ translation WRITE setTranslation NOTIFY formChanged FINAL)
    Q_PROPERTY(QString example READ example WRITE setExample NOTIFY formChanged FINAL)
    Q_PROPERTY(QString exampleTranslation READ exampleTranslation WRITE setExampleTranslation NOTIFY formChanged FINAL)
    Q_PROPERTY(bool addToReview READ addToReview WRITE setAddToReview NOTIFY addToReviewChanged FINAL)
    // Beside a field the sheet filled itself: "from the dictionary" or "suggested"; empty for the
    // learner's own value. The sheet's fills follow the word, the learner's stay.
    Q_PROPERTY(QString articleNote READ articleNote NOTIFY formChanged FINAL)
    Q_PROPERTY(QString pluralNote READ pluralNote NOTIFY formChanged FINAL)
    Q_PROPERTY(QString translationNote READ translationNote NOTIFY formChanged FINAL)
    Q_PROPERTY(QString exampleNote READ exampleNote NOTIFY formChanged FINAL)
    Q_PROPERTY(QString exampleTranslationNote READ exampleTranslationNote NOTIFY formChanged FINAL)

    // The footer of the word: a known word's note (green, with a seal) or the unknown word's hint.
    Q_PROPERTY(bool knownWord READ knownWord NOTIFY noteChanged FINAL)
    Q_PROPERTY(QString dictionaryNote READ dictionaryNote NOTIFY noteChanged FINAL)

    Q_PROPERTY(QString textPlaceholder READ textPlaceholder NOTIFY languageChanged FINAL)
    Q_PROPERTY(QString translationPlaceholder READ translationPlaceholder NOTIFY languageChanged FINAL)
    Q_PROPERTY(bool translationRightToLeft READ translationRightToLeft NOTIFY languageChanged FINAL)
    Q_PROPERTY(QString examplePlaceholder READ examplePlaceholder NOTIFY languageChanged FINAL)

    // The suggestion button (only where the translation service supports the pair) and its failure.
    Q_PROPERTY(bool canSuggest READ canSuggest NOTIFY suggestChanged FINAL)
    Q_PROPERTY(bool translateFailed READ translateFailed NOTIFY suggestChanged FINAL)

public:
    struct Setup {
        VocabularyStore *vocabulary = nullptr;
        WordListStore *wordList = nullptr;
        LearningStore *learning = nullptr;
        std::shared_ptr<Translator> translator; // none: no suggestions
        const Clock *clock = nullptr;           // default: the app's; dates a new word
        LearnLanguage language = LearnLanguage::de;
    };

    explicit OwnWordModel(QObject *parent = nullptr);
    ~OwnWordModel() override;

    // From QML: the stores and the learning language of the tab's environment.
    Q_INVOKABLE void open(quendal::WordsEnvironment *env);
    // Starts the sheet afresh for existingText with these services.
    void open(Setup setup);

    bool editing() const { return m_existing.has_value(); }
    QString title() const;
    QString saveTitle() const;
    bool canSave() const { return !m_form.trimmedText().isEmpty(); }

    QString text() const { return m_form.text; }
    void setText(const QString &text);
    int articleIndex() const;
    void setArticleIndex(int index);
    static QStringList articleOptions();
    QString plural() const { return m_form.plural; }
    void setPlural(const QString &plural);
    QString translation() const { return m_form.translation; }
    void setTranslation(const QString &translation);
    QString example() const { return m_form.example; }
    void setExample(const QString &example);
    QString exampleTranslation() const { return m_form.exampleTranslation; }
    void setExampleTranslation(const QString &text);
    bool addToReview() const { return m_addToReview; }
    void setAddToReview(bool on);
    const OwnWordForm &form() const { return m_form; }
    QString articleNote() const { return originNote(m_form.articleOrigin); }
    QString pluralNote() const { return originNote(m_form.pluralOrigin); }
    QString translationNote() const { return originNote(m_form.translationOrigin); }
    QString exampleNote() const { return originNote(m_form.exampleOrigin); }
    QString exampleTranslationNote() const { return originNote(m_form.exampleTranslationOrigin); }

    bool knownWord() const { return entry() != nullptr; }
    QString dictionaryNote() const;
    QString textPlaceholder() const;
    QString translationPlaceholder() const;
    bool translationRightToLeft() const;
    QString examplePlaceholder() const;
    bool canSuggest() const { return m_serviceAvailable && !m_form.trimmedText().isEmpty(); }
    bool translateFailed() const { return m_translateFailed; }

    // "Suggest a translation": asks the translation service for the word in the current pair.
    Q_INVOKABLE void suggest();
    // "Add" / "Save": stores the word (and puts a new one into review when asked); false, and
    // nothing stored, while the text is empty or before open().
    Q_INVOKABLE bool save();

signals:
    void existingTextChanged();
    void openedChanged();
    void textChanged();
    void formChanged();
    void addToReviewChanged();
    void noteChanged();
    void languageChanged();
    void suggestChanged();
    // The word was stored; the sheet closes.
    void saved();

private:
    static QString originNote(OwnWordForm::Origin origin);
    const VocabEntry *entry() const;
    QString nativeCode() const;
    void fillFromDictionary();
    void takeDictionaryArticle();
    void checkService();
    void setServiceAvailable(bool available);
    void setTranslateFailed(bool failed);
    std::optional<std::string> dictionaryTranslation(const VocabEntry &entry) const;

    QString m_existingText;
    Setup m_setup;
    std::optional<SavedWord> m_existing;
    OwnWordForm m_form;
    bool m_addToReview = true;
    bool m_articleChosen = false;
    bool m_serviceAvailable = false;
    bool m_translateFailed = false;
    // Bumped by every request and every change of the language pair: older replies are dropped.
    int m_serviceGeneration = 0;
    int m_suggestGeneration = 0;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace quendal
