#include "app/lessons/ListenChooseModel.h"

#include <utility>

namespace quendal {

ListenChooseModel::ListenChooseModel(LessonStepServices services, QStringList words, std::function<void()> done,
                                     QObject *parent)
    : QObject(parent),
      m_services(std::move(services)),
      m_words(std::move(words)),
      m_done(std::move(done)),
      m_mic(new LessonMic(m_services.mic, this))
{
}

QString ListenChooseModel::meaning(const QString &word) const
{
    return vocabulary()->meaning(word).value_or(vocabulary()->displayWord(word));
}

void ListenChooseModel::start()
{
    if (m_started)
        return;
    m_started = true;
    m_order = LessonStep::ordered(m_services, m_words);
    m_index = 0;
    prepareWord();
}

void ListenChooseModel::prepareWord()
{
    if (m_index >= count()) {
        m_options.clear();
        m_picked.reset();
        emit wordChanged();
        emit pickedChanged();
        if (m_done)
            m_done();
        return;
    }
    const QString current = word();
    // A word that occurs twice is never its own distractor.
    QStringList pool;
    for (const QString &other : m_words)
        if (other != current)
            pool.append(other);
    pool = LessonStep::ordered(m_services, pool);
    QStringList options{meaning(current)};
    for (int i = 0; i < std::min<int>(kOptions - 1, static_cast<int>(pool.size())); ++i)
        options.append(meaning(pool[i]));
    m_options = LessonStep::ordered(m_services, options);
    m_picked.reset();
    emit wordChanged();
    emit pickedChanged();
    playWord();
}

void ListenChooseModel::playWord()
{
    if (m_index >= count())
        return;
    m_mic->voice().play(word(), m_services.models.references, LessonStep::ipa(m_services, word()), false);
}

void ListenChooseModel::pick(const QString &option)
{
    if (m_picked || m_index >= count())
        return;
    // Haptics have no counterpart here.
    m_picked = option;
    emit pickedChanged();
}

QString ListenChooseModel::optionState(const QString &option) const
{
    if (!m_picked)
        return QStringLiteral("idle");
    // Options are told apart by their text: two words with one meaning both show as right.
    if (option == meaning(word()))
        return QStringLiteral("right");
    return option == *m_picked ? QStringLiteral("wrong") : QStringLiteral("dimmed");
}

void ListenChooseModel::next()
{
    if (m_index >= count())
        return;
    ++m_index;
    prepareWord();
}

void ListenChooseModel::stopVoice()
{
    // The session never records here, so stopping it all only stops the voices.
    m_mic->stopAll(m_services.models);
}

} // namespace quendal
