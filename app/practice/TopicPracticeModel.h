#pragma once
// The practice screen run over a list of words: which word is practised, its place "n of m",
// and whether a next word follows. The first appearance takes over the start index; later ones
// (back from a pushed screen) keep the place. TopicPracticeView.qml shows a fresh PracticeView
// for every word.
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quendal {

class TopicPracticeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Inputs: the words (not empty) and the index of the first one to show (inside them).
    Q_PROPERTY(QStringList words READ words WRITE setWords NOTIFY placeChanged)
    Q_PROPERTY(int startIndex READ startIndex WRITE setStartIndex NOTIFY placeChanged)
    Q_PROPERTY(int index READ index NOTIFY placeChanged)
    Q_PROPERTY(QString word READ word NOTIFY placeChanged)
    // [index + 1, number of words].
    Q_PROPERTY(QVariantList progress READ progress NOTIFY placeChanged)
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY placeChanged)
    // The start index has been taken over: a word is shown.
    Q_PROPERTY(bool started READ started NOTIFY placeChanged)

public:
    using QObject::QObject;

    const QStringList &words() const { return m_words; }
    void setWords(const QStringList &words);
    int startIndex() const { return m_startIndex; }
    void setStartIndex(int index);
    int index() const { return m_index; }
    QString word() const { return m_words.value(m_index); }
    QVariantList progress() const { return {m_index + 1, int(m_words.size())}; }
    bool hasNext() const { return m_index + 1 < m_words.size(); }
    bool started() const { return m_started; }

    // The view appears (first time or back from a pushed screen).
    Q_INVOKABLE void appear();
    // The practice screen's next-word action; nothing on the last word.
    Q_INVOKABLE void next();

signals:
    void placeChanged();

private:
    QStringList m_words;
    int m_startIndex = 0;
    int m_index = 0;
    bool m_started = false;
};

} // namespace quendal
