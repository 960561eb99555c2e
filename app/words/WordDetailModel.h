#pragma once
// The page of one word: the word with its plural, meaning and example; its place in review
// (box, next date, known / not known) with adding and removing; whether it has kept takes; and,
// for an own word, where its translation came from and deleting it. Listen and the example play
// through the page's own word voice, which stops when the page goes (disappear()). Everything is
// read again from the stores on every change. WordDetailView.qml lays it out. UI thread only.
#include <memory>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/words/WordsStoresFollower.h"

namespace quendal {

class ReferenceLibrary;
class VoiceCatalog;
class WordVoice;

class WordDetailModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quendal::WordsStores *stores READ stores WRITE setStores NOTIFY storesChanged)
    // The word as the list carries it; every lookup takes it unchanged.
    Q_PROPERTY(QString word READ word WRITE setWord NOTIFY wordChanged)

    Q_PROPERTY(QString displayWord READ displayWord NOTIFY contentChanged)
    // "die Tische"; empty without a plural.
    Q_PROPERTY(QString plural READ plural NOTIFY contentChanged)
    // The translation, else the gloss; empty without either.
    Q_PROPERTY(QString meaning READ meaning NOTIFY contentChanged)
    Q_PROPERTY(QString example READ example NOTIFY contentChanged)
    Q_PROPERTY(QString exampleTranslation READ exampleTranslation NOTIFY contentChanged)

    Q_PROPERTY(bool inReview READ inReview NOTIFY contentChanged)
    Q_PROPERTY(int box READ box NOTIFY contentChanged)
    // "today" when due, else the due date ("Dec 13, 2026").
    Q_PROPERTY(QString nextReview READ nextReview NOTIFY contentChanged)
    // "7 / 2".
    Q_PROPERTY(QString knownCounts READ knownCounts NOTIFY contentChanged)

    Q_PROPERTY(bool hasRecordings READ hasRecordings NOTIFY contentChanged)
    Q_PROPERTY(bool isOwn READ isOwn NOTIFY contentChanged)
    // The own word's text as stored; empty when the word is not an own word.
    Q_PROPERTY(QString ownText READ ownText NOTIFY contentChanged)
    // Where the own word's translation came from; empty: no note.
    Q_PROPERTY(QString sourceNote READ sourceNote NOTIFY contentChanged)

public:
    explicit WordDetailModel(QObject *parent = nullptr);
    ~WordDetailModel() override;

    // The system voices the page's word voice speaks with, made at the first Listen; default:
    // the installed ones.
    void setVoices(std::shared_ptr<VoiceCatalog> voices);

    WordsStores *stores() const { return m_stores; }
    void setStores(WordsStores *stores);
    QString word() const { return m_word; }
    void setWord(const QString &word);

    QString displayWord() const;
    QString plural() const;
    QString meaning() const;
    QString example() const;
    QString exampleTranslation() const;
    bool inReview() const;
    int box() const;
    QString nextReview() const;
    QString knownCounts() const;
    bool hasRecordings() const;
    bool isOwn() const { return !ownText().isEmpty(); }
    QString ownText() const;
    QString sourceNote() const;
    // The voice once made; null before the first Listen.
    WordVoice *voice() const { return m_voice.get(); }

    // Plays the word with its article, or the example sentence.
    Q_INVOKABLE void listen();
    Q_INVOKABLE void listenExample();
    Q_INVOKABLE void addToReview();
    Q_INVOKABLE void removeFromReview();
    // Removes every own word of this text in any letter case and its review state, then asks
    // the screen to close (closed()).
    Q_INVOKABLE void deleteOwnWord();
    // The page goes: the voice and the reference library stop at once.
    Q_INVOKABLE void disappear();

signals:
    void storesChanged();
    void wordChanged();
    void contentChanged();
    // The page has done its work (the own word is gone): the screen that shows it closes it.
    void closed();

private:
    void follow();
    void play(const QString &text);
    ReferenceLibrary *library() const;

    WordsStoresFollower m_stores{this, [this] { follow(); }};
    QString m_word;
    std::shared_ptr<VoiceCatalog> m_voices;
    std::unique_ptr<WordVoice> m_voice;
};

} // namespace quendal
