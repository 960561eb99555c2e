/*
 * Runs the sheet for one own word, from looking it up to storing it. open() resets the state,
 * finds the word to edit, connects to the vocabulary store and asks the translator whether it
 * supports the language pair. Edits go through the setters into m_form, which remembers who filled
 * a field; a changed word also triggers a new dictionary lookup and makes a pending suggestion
 * obsolete. Translator replies may come late, so they carry a generation number and are ignored
 * once it has moved on. save() combines form, dictionary entry and existing word, and needs an
 * earlier open() with a word list and a vocabulary.
 */
#include "app/words/OwnWordModel.h"

#include <utility>

#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/stores/FreshId.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/foundation/stores/WordListStore.h"
#include "app/foundation/time/AppTime.h"
#include "app/audio/AudioDevices.h"
#include "app/words/WordsEnvironment.h"
#include "core/text/UnicodeText.h"
#include "core/vocabulary/NativeLanguage.h"

namespace quendal {

OwnWordModel::OwnWordModel(QObject *parent) : QObject(parent) {}

OwnWordModel::~OwnWordModel() = default;

void OwnWordModel::open(WordsEnvironment *env)
{
    // Without an environment the defaults stay: German, no stores and no translator. The sheet
    // still resets, but save() then returns false.
    Setup setup;
    if (env) {
        setup.language = env->learner().language();
        setup.vocabulary = env->stores()->vocabulary();
        setup.wordList = env->stores()->wordList();
        setup.learning = env->stores()->learning();
        setup.translator = env->devices().translator();
    }
    open(std::move(setup));
}

void OwnWordModel::open(Setup setup)
{
    // open() can run again on the same model. Without this the old store's signals would still
    // reach it, and reopening on the same store would run the handlers twice.
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_setup = std::move(setup);
    if (!m_setup.clock)
        m_setup.clock = &AppTime::clock();
    m_form = {};
    m_existing.reset();
    m_addToReview = true;
    m_articleChosen = false;
    m_translateFailed = false;
    m_serviceAvailable = false;
    // A suggestion requested before this reset must not land in the new form. Availability replies
    // have their own counter, which checkService() raises below.
    ++m_suggestGeneration;

    const QString existing = m_existingText.trimmed();
    if (!existing.isEmpty()) {
        // A word that is no longer one of the learner's own is added afresh under its text.
        const std::string key = text::toLower(existing.toStdString());
        if (m_setup.wordList) {
            // Letter case is ignored and the first match wins: "spaten" finds a saved "Spaten".
            // The word is copied into m_existing, so later changes to the list do not affect it.
            for (const SavedWord &word : m_setup.wordList->words()) {
                if (text::toLower(word.text) == key) {
                    m_existing = word;
                    break;
                }
            }
        }
        // Loading the saved details needs the vocabulary. Without it only the text is shown, and
        // save() refuses as well.
        if (m_existing && m_setup.vocabulary)
            m_form.load(*m_existing, *m_setup.vocabulary);
        else
            m_form.text = existing;
    }
    if (VocabularyStore *vocabulary = m_setup.vocabulary) {
        // The dictionary may finish loading while the sheet is open.
        m_connections << connect(vocabulary, &VocabularyStore::vocabularyChanged, this, [this] {
            // A new word may take whatever the entry offers. An edited word takes at most a
            // missing article, so the saved details stay as the learner left them.
            if (m_existing)
                takeDictionaryArticle();
            else
                fillFromDictionary();
            emit noteChanged();
        });
        m_connections << connect(vocabulary, &VocabularyStore::languageCodeChanged, this, [this] {
            // A new native language is a new pair: a suggestion still under way is for the old one.
            ++m_suggestGeneration;
            setTranslateFailed(false);
            emit languageChanged();
            checkService();
        });
    }
    // An edited word is not filled here: fields the learner left empty stay empty.
    if (!m_existing)
        fillFromDictionary();
    // The signals come after all state is set, because a binding reads the model as soon as its
    // signal fires. checkService() is last since its reply may arrive before the call returns and
    // emit suggestChanged again.
    emit openedChanged();
    emit textChanged();
    emit formChanged();
    emit addToReviewChanged();
    emit noteChanged();
    emit languageChanged();
    emit suggestChanged();
    checkService();
}

QString OwnWordModel::title() const { return editing() ? QStringLiteral("Edit") : QStringLiteral("New word"); }

QString OwnWordModel::saveTitle() const { return editing() ? QStringLiteral("Save") : QStringLiteral("Add"); }

// ---- The form

void OwnWordModel::setText(const QString &text)
{
    if (editing() || text == m_form.text)
        return;
    // The trimmed text decides whether this is another word. Going from "Haus" to "Haus " updates
    // the field but keeps the suggestion and the dictionary fills.
    const QString before = m_form.trimmedText();
    m_form.text = text;
    emit textChanged();
    if (m_form.trimmedText() != before) {
        // A suggestion, asked for or on its way, was for the old word.
        ++m_suggestGeneration;
        setTranslateFailed(false);
        // Only a suggested translation is dropped; one the learner typed survives a change of
        // word. This happens before the dictionary lookup, so follow() sees the form without the
        // old suggestion.
        if (m_form.translationOrigin == OwnWordForm::Origin::suggestion) {
            m_form.dropSuggestion();
            emit formChanged();
        }
        fillFromDictionary();
        emit noteChanged();
        // canSuggest also depends on the text being non-empty, so the button must be evaluated
        // again even if nothing failed.
        emit suggestChanged();
    }
}

// Index 0 is kept for "none", so articles are shifted by one: the enum value 1 gives index 2, and
// setArticleIndex(2) reads kAllArticles[1]. This needs the enum values to match the positions in
// kAllArticles, as articleOptions() lists them in that order.
int OwnWordModel::articleIndex() const { return m_form.article ? int(*m_form.article) + 1 : 0; }

void OwnWordModel::setArticleIndex(int index)
{
    if (index < 0 || index > int(kAllArticles.size()))
        return;
    // Set even when the index stays the same: picking "none" again is a decision, and
    // takeDictionaryArticle() must not override it later.
    m_articleChosen = true;
    const bool same = index == articleIndex();
    // Confirming an article the dictionary filled in leaves the index alone but makes it the
    // learner's, so its note has to disappear. That is why formChanged is also emitted for an
    // equal index.
    const bool wasFilled = m_form.articleOrigin != OwnWordForm::Origin::learner;
    m_form.typeArticle(index == 0 ? std::nullopt : std::optional(kAllArticles[std::size_t(index - 1)]));
    if (!same || wasFilled)
        emit formChanged();
}

QStringList OwnWordModel::articleOptions()
{
    QStringList options{QStringLiteral("none")};
    for (const Article article : kAllArticles)
        options << OwnWordForm::articleText(article);
    return options;
}

void OwnWordModel::setPlural(const QString &plural)
{
    // A field that writes back the value it was given is not typing. Returning here keeps the
    // origin, and with it the note beside a filled field; the setters below do the same.
    if (plural == m_form.plural)
        return;
    m_form.typePlural(plural);
    emit formChanged();
}

void OwnWordModel::setTranslation(const QString &translation)
{
    if (translation == m_form.translation)
        return;
    m_form.typeTranslation(translation);
    emit formChanged();
}

void OwnWordModel::setExample(const QString &example)
{
    if (example == m_form.example)
        return;
    m_form.typeExample(example);
    emit formChanged();
}

void OwnWordModel::setExampleTranslation(const QString &text)
{
    if (text == m_form.exampleTranslation)
        return;
    m_form.typeExampleTranslation(text);
    emit formChanged();
}

void OwnWordModel::setAddToReview(bool on)
{
    if (on == m_addToReview)
        return;
    m_addToReview = on;
    emit addToReviewChanged();
}

// Null when the text is blank, the vocabulary is not loaded or the word is unknown. The entry is
// looked up anew on each call, so a reloaded vocabulary is picked up.
const VocabEntry *OwnWordModel::entry() const
{
    const QString trimmed = m_form.trimmedText();
    if (trimmed.isEmpty() || !m_setup.vocabulary || !m_setup.vocabulary->vocabulary())
        return nullptr;
    return m_setup.vocabulary->vocabulary()->entry(trimmed.toStdString());
}

void OwnWordModel::fillFromDictionary()
{
    // The entry may be null, so the form also learns that the word is now unknown. follow() tells
    // whether formChanged is needed.
    if (m_setup.vocabulary && m_form.follow(entry(), *m_setup.vocabulary))
        emit formChanged();
}

// Call only while editing and with a vocabulary: both are dereferenced without a check.
void OwnWordModel::takeDictionaryArticle()
{
    // An edited word that leaves its article to the dictionary must not read as "none" because
    // the dictionary was not there yet when the sheet opened.
    if (m_articleChosen || m_form.article || m_existing->article || m_existing->noArticle.value_or(false))
        return;
    m_form.article = m_setup.vocabulary->article(m_form.text);
    if (m_form.article) {
        m_form.articleOrigin = OwnWordForm::Origin::dictionary;
        emit formChanged();
    }
}

// Needs a vocabulary, which save() checks first. No native language gives none, and the search
// uses the entry's own spelling rather than the typed text.
std::optional<std::string> OwnWordModel::dictionaryTranslation(const VocabEntry &entry) const
{
    const VocabularyStore &vocabulary = *m_setup.vocabulary;
    if (vocabulary.languageCode().isEmpty())
        return std::nullopt;
    const auto it = vocabulary.translations().find(entry.word);
    return it != vocabulary.translations().end() ? std::optional(it->second.word) : std::nullopt;
}

// ---- Texts

QString OwnWordModel::originNote(OwnWordForm::Origin origin)
{
    switch (origin) {
    case OwnWordForm::Origin::dictionary:
        return QStringLiteral("from the dictionary");
    case OwnWordForm::Origin::suggestion:
        return QStringLiteral("suggested");
    case OwnWordForm::Origin::none:
    case OwnWordForm::Origin::learner:
        break;
    }
    return {};
}

QString OwnWordModel::dictionaryNote() const
{
    if (const VocabEntry *found = entry())
        return QStringLiteral("In our dictionary: %1").arg(m_setup.vocabulary->withArticle(QString::fromStdString(found->word)));
    // Graphemes are counted, not bytes: a lone "Ä" is two bytes in UTF-8 but one grapheme, so the
    // hint waits for the second letter.
    if (text::graphemeCount(m_form.trimmedText().toStdString()) >= 2)
        return QStringLiteral("Not in our dictionary. Check the spelling, then enter article and translation yourself.");
    return {};
}

QString OwnWordModel::textPlaceholder() const
{
    return QStringLiteral("%1 word").arg(m_setup.language.displayName());
}

QString OwnWordModel::translationPlaceholder() const
{
    const QString code = m_setup.vocabulary ? m_setup.vocabulary->languageCode() : QString();
    const auto native = NativeLanguage::language(code.toStdString());
    // An empty or unknown code shows English; for the empty code this agrees with nativeCode(),
    // which asks the translator for "en".
    return QStringLiteral("Translation (%1)").arg(native ? QString::fromStdString(native->nativeName) : QStringLiteral("English"));
}

bool OwnWordModel::translationRightToLeft() const
{
    return m_setup.vocabulary && NativeLanguage::isRightToLeft(m_setup.vocabulary->languageCode().toStdString());
}

QString OwnWordModel::examplePlaceholder() const
{
    return QStringLiteral("Simple %1 sentence").arg(m_setup.language.displayName());
}

// ---- The translation service

QString OwnWordModel::nativeCode() const
{
    const QString code = m_setup.vocabulary ? m_setup.vocabulary->languageCode() : QString();
    return code.isEmpty() ? QStringLiteral("en") : code;
}

void OwnWordModel::checkService()
{
    // Raised before the translator check, so that a reply still under way cannot switch the button
    // back on after the translator is gone. With two quick language changes only the second reply
    // counts.
    const int generation = ++m_serviceGeneration;
    if (!m_setup.translator) {
        setServiceAvailable(false);
        return;
    }
    QPointer<OwnWordModel> self(this);
    m_setup.translator->availability(m_setup.language.rawValue(), nativeCode(), [self, generation](Translator::Availability status) {
        // The model may be deleted before the reply, hence the QPointer. Both installed and
        // supported count as available.
        if (self && self->m_serviceGeneration == generation)
            self->setServiceAvailable(status != Translator::Availability::unsupported);
    });
}

void OwnWordModel::setServiceAvailable(bool available)
{
    if (available == m_serviceAvailable)
        return;
    m_serviceAvailable = available;
    emit suggestChanged();
}

void OwnWordModel::setTranslateFailed(bool failed)
{
    if (failed == m_translateFailed)
        return;
    m_translateFailed = failed;
    emit suggestChanged();
}

void OwnWordModel::suggest()
{
    if (!m_setup.translator || m_form.trimmedText().isEmpty())
        return;
    setTranslateFailed(false);
    // The number is raised before the call because the reply may come before translate() returns.
    // A second request also outdates the first: if 5 is pending and 6 starts, the reply for 5 is
    // ignored, whether it succeeded or failed.
    const int generation = ++m_suggestGeneration;
    QPointer<OwnWordModel> self(this);
    m_setup.translator->translate(m_form.trimmedText(), m_setup.language.rawValue(), nativeCode(),
                                  [self, generation](std::optional<QString> result) {
                                      if (!self || self->m_suggestGeneration != generation)
                                          return;
                                      if (!result) {
                                          self->setTranslateFailed(true);
                                          return;
                                      }
                                      self->m_form.takeSuggestion(*result);
                                      emit self->formChanged();
                                  });
}

// ---- Saving

bool OwnWordModel::save()
{
    // A word list is present only after open(), which also sets the clock, so the clock needs no
    // check below.
    if (!canSave() || !m_setup.wordList || !m_setup.vocabulary)
        return false;
    const VocabEntry *found = entry();
    const std::optional<std::string> dictionary = found ? dictionaryTranslation(*found) : std::nullopt;
    if (m_existing) {
        // Editing starts from the saved word and leaves the review state alone.
        m_setup.wordList->upsert(m_form.applied(*m_existing, found, dictionary));
    } else {
        const Instant now = m_setup.clock->now();
        // A known word is stored in the entry's spelling, an unknown one as typed without outer
        // spaces. The same text and time go to the review below, so that both stores agree.
        const std::string text = found ? found->word : m_form.trimmedText().toStdString();
        SavedWord base{.id = freshId(), .text = text, .addedAt = now, .source = std::string("own")};
        // An own word of that text already: it is updated, not replaced.
        m_setup.wordList->merge(m_form.applied(std::move(base), found, dictionary));
        if (m_addToReview && m_setup.learning)
            m_setup.learning->addToReview(text, now);
    }
    // Emitted last, as a listener may close the sheet; no member is used afterwards.
    emit saved();
    return true;
}

} // namespace quendal
