/*
 * Runs one multiple-choice round per word: prepareWord() builds the options and plays the word,
 * pick() records a single choice and next() clears it before moving on. The option words are kept
 * rather than their texts, so options(), pick() and optionState() all go through meaning() and
 * follow translation changes together. A subclass alters the round through distractorPool() and
 * learns of the pick through answered().
 */
#include "app/lessons/ListenChooseModel.h"

#include <utility>

namespace quendal {

ListenChooseModel::ListenChooseModel(LessonStepServices services, QStringList words, std::function<void()> done,
                                     QObject *parent)
    : AskedWordsStep(std::move(services), std::move(words), std::move(done), parent)
{
    // Nothing is spoken here: the dock only carries Next.
    dock()->setShowsMic(false);
    connect(vocabulary(), &VocabularyStore::translationsChanged, this, &ListenChooseModel::pickedChanged);
}

QStringList ListenChooseModel::options() const
{
    QStringList texts;
    for (const QString &word : m_optionWords)
        texts.append(meaning(word));
    return texts;
}

QString ListenChooseModel::meaning(const QString &word) const
{
    return vocabulary()->meaning(word).value_or(vocabulary()->displayWord(word));
}

void ListenChooseModel::start()
{
    if (begin())
        prepareWord();
}

void ListenChooseModel::prepareWord()
{
    const QString current = word();
    const QStringList pool = LessonStep::ordered(m_services, distractorPool(current));
    // The asked word goes in before any distractor, so it is among the options however small the
    // pool: five others give 1 + 2 = 3 options, none gives the word alone.
    QStringList words{current};
    for (int i = 0; i < std::min<int>(kOptions - 1, static_cast<int>(pool.size())); ++i)
        words.append(pool[i]);
    // Without this second ordering the asked word would always be the first option.
    m_optionWords = LessonStep::ordered(m_services, words);
    m_picked.reset();
    emit pickedChanged();
    playWord();
}

QStringList ListenChooseModel::distractorPool(const QString &current) const
{
    // A word that occurs twice is never its own distractor.
    QStringList pool;
    for (const QString &other : lessonWords())
        if (other != current)
            pool.append(other);
    return pool;
}

void ListenChooseModel::playWord()
{
    if (!asking())
        return;
    mic().voice().play(word(), m_services.models.references, LessonStep::ipa(m_services, word()), false);
}

void ListenChooseModel::pick(const QString &option)
{
    if (m_picked || !asking())
        return;
    // Haptics have no counterpart here.
    const qsizetype at = options().indexOf(option);
    if (at < 0)
        return;
    // When two options read the same, indexOf() gives the first; pickedRight() compares meanings,
    // so the result does not depend on which word is stored.
    m_picked = m_optionWords.at(at);
    emit pickedChanged();
    answered(word(), pickedRight());
}

QString ListenChooseModel::optionState(const QString &option) const
{
    if (!m_picked)
        return QStringLiteral("idle");
    // Options are told apart by their text: two words with one meaning both show as right.
    if (option == meaning(word()))
        return QStringLiteral("right");
    return option == meaning(*m_picked) ? QStringLiteral("wrong") : QStringLiteral("dimmed");
}

void ListenChooseModel::next()
{
    m_optionWords.clear();
    m_picked.reset();
    // prepareWord() emits pickedChanged itself; after the last word the cleared options have to be
    // announced here.
    if (step())
        prepareWord();
    else
        emit pickedChanged();
}

} // namespace quendal
