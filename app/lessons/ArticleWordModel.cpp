/*
 * Derives the texts of a single word label on demand from the vocabulary store, the word and the
 * hide flag. Nothing derived is cached: the setters and the store's own change signal all lead to
 * contentChanged, upon which bindings read the getters again. Without a store the word is shown as
 * it was set, with no article or transliteration.
 */
#include "app/lessons/ArticleWordModel.h"

namespace quendal {

ArticleWordModel::ArticleWordModel(QObject *parent) : QObject(parent)
{
    connect(this, &ArticleWordModel::wordChanged, this, &ArticleWordModel::contentChanged);
    connect(this, &ArticleWordModel::hideArticleChanged, this, &ArticleWordModel::contentChanged);
    connect(this, &ArticleWordModel::vocabularyChanged, this, &ArticleWordModel::contentChanged);
}

void ArticleWordModel::setVocabulary(VocabularyStore *vocabulary)
{
    if (m_vocabulary == vocabulary)
        return;
    // The former store must be let go first, or its later loads would still refresh this label.
    disconnect(m_loaded);
    m_vocabulary = vocabulary;
    // The vocabulary loads in the background: the label fills in when it arrives.
    if (vocabulary)
        m_loaded = connect(vocabulary, &VocabularyStore::vocabularyChanged, this, &ArticleWordModel::contentChanged);
    emit vocabularyChanged();
}

void ArticleWordModel::setWord(const QString &word)
{
    if (m_word == word)
        return;
    m_word = word;
    emit wordChanged();
}

void ArticleWordModel::setHideArticle(bool hide)
{
    if (m_hideArticle == hide)
        return;
    m_hideArticle = hide;
    emit hideArticleChanged();
}

std::optional<Article> ArticleWordModel::knownArticle() const
{
    return m_vocabulary ? m_vocabulary->article(m_word) : std::nullopt;
}

QString ArticleWordModel::article() const
{
    const auto known = knownArticle();
    return known ? QString::fromLatin1(rawValue(*known)) : QString();
}

QString ArticleWordModel::articleText() const
{
    // A word without an article gets no question mark either, so hiding applies just where there
    // is something to choose.
    if (!knownArticle())
        return {};
    return m_hideArticle ? QString::fromLatin1(kHidden) : article();
}

QString ArticleWordModel::displayWord() const { return m_vocabulary ? m_vocabulary->displayWord(m_word) : m_word; }

QString ArticleWordModel::transliteration() const
{
    const Vocabulary *vocabulary = m_vocabulary ? m_vocabulary->vocabulary() : nullptr;
    // The store, its loaded vocabulary and the entry may each be absent; any gap yields an empty
    // string.
    const VocabEntry *entry = vocabulary ? vocabulary->entry(m_word.toStdString()) : nullptr;
    return entry && entry->transliteration ? QString::fromStdString(*entry->transliteration) : QString();
}

} // namespace quendal
