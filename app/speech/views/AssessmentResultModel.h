#pragma once
// The decisions of the assessment result view: the headline of the take's overall verdict, the
// word chips with their verdicts and highlight, the caption and the hint cards.
// AssessmentResultView.qml lays it out. The host sets the results and the selected word and
// learns of chip taps; the model keeps nothing else. UI thread only.
#include <functional>
#include <optional>

#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/lists/RecordListModel.h"
#include "app/foundation/settings/LearnLanguage.h"
#include "app/speech/views/AssessmentHints.h"

namespace quendal {

class AssessmentResultModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The overall verdict ("fine", "uncertain", "flagged") and its headline.
    Q_PROPERTY(QString verdict READ verdict NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString symbol READ symbol NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString detail READ detail NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool showsChips READ showsChips NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool showsCaption READ showsCaption NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString caption READ caption CONSTANT FINAL)
    // One row per word: key (the word's id), word, verdict, symbol, value (accessibility value), selected.
    Q_PROPERTY(quendal::RecordListModel *chips READ chips CONSTANT FINAL)
    // One row per hint: key (the hint's id), word (empty: none), text, flagged.
    Q_PROPERTY(quendal::RecordListModel *hints READ hints CONSTANT FINAL)

public:
    // Hints name sounds by the labels of `language`, the learning language.
    explicit AssessmentResultModel(LearnLanguage language, QObject *parent = nullptr);

    const WordResults &results() const { return m_results; }
    // The results of a take, in text order.
    void setResults(WordResults results);
    // The word whose chip is highlighted; none for no highlight.
    void setSelected(std::optional<QUuid> id);
    void setOnTapWord(std::function<void(const PronunciationAssessor::WordResult &)> onTapWord);

    QString verdict() const;
    QString symbol() const;
    QString title() const;
    QString detail() const;
    bool showsChips() const;
    bool showsCaption() const { return m_results.size() >= 2; }
    QString caption() const;
    RecordListModel *chips() { return &m_chips; }
    RecordListModel *hints() { return &m_hints; }
    const std::vector<ResultHint> &hintValues() const { return m_hintValues; }

    // A tap on the chip of the word with this id: the host hears of it once.
    Q_INVOKABLE void tapWord(const QString &id);

signals:
    void contentChanged();

private:
    void update();

    WordResults m_results;
    bool m_set = false;
    const QString m_language;
    std::optional<QUuid> m_selected;
    std::function<void(const PronunciationAssessor::WordResult &)> m_onTapWord;
    PhonemeScoring::Verdict m_verdict = PhonemeScoring::Verdict::fine;
    std::vector<ResultHint> m_hintValues;
    RecordListModel m_chips;
    RecordListModel m_hints;
};

} // namespace quendal
