#pragma once
// What the word-with-article label shows of one word: its article (or "?" while the learner
// still has to choose it), the spelling the vocabulary gives it and, for words of a learning
// language in another script, its transliteration. Reads the vocabulary store only; follows its
// loads.
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/content/VocabularyStore.h"

namespace quendal {

class ArticleWordModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quendal::VocabularyStore *vocabulary READ vocabulary WRITE setVocabulary NOTIFY vocabularyChanged)
    Q_PROPERTY(QString word READ word WRITE setWord NOTIFY wordChanged)
    Q_PROPERTY(bool hideArticle READ hideArticle WRITE setHideArticle NOTIFY hideArticleChanged)
    // "der", "die" or "das"; empty when the word has none. Names the colour even while hidden.
    Q_PROPERTY(QString article READ article NOTIFY contentChanged)
    // What stands before the word: the article, "?" while it is hidden, empty without an article.
    Q_PROPERTY(QString articleText READ articleText NOTIFY contentChanged)
    Q_PROPERTY(QString displayWord READ displayWord NOTIFY contentChanged)
    // Empty when the vocabulary entry has none.
    Q_PROPERTY(QString transliteration READ transliteration NOTIFY contentChanged)

public:
    static constexpr char kHidden[] = "?";

    explicit ArticleWordModel(QObject *parent = nullptr);

    VocabularyStore *vocabulary() const { return m_vocabulary; }
    void setVocabulary(VocabularyStore *vocabulary);
    QString word() const { return m_word; }
    void setWord(const QString &word);
    bool hideArticle() const { return m_hideArticle; }
    void setHideArticle(bool hide);

    QString article() const;
    QString articleText() const;
    QString displayWord() const;
    QString transliteration() const;

signals:
    void vocabularyChanged();
    void wordChanged();
    void hideArticleChanged();
    void contentChanged();

private:
    std::optional<Article> knownArticle() const;

    QPointer<VocabularyStore> m_vocabulary;
    QString m_word;
    bool m_hideArticle = false;
    QMetaObject::Connection m_loaded;
};

} // namespace quendal
