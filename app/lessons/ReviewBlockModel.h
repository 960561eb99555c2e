#pragma once
// A review block: the words whose review is due (at most ten, earliest due first, the lower box
// first on equal dates) are heard and matched with their meaning, then said from their meaning
// unless silent, and only then moved on in the review schedule, word by word. A block without
// due words shows its panel and ends by its Next. Leaving before the end writes nothing.
//
//   ReviewBlockModel { id: block; silent: … }
//   Component.onCompleted: block.open()
//
// UI thread only.
#include <chrono>
#include <functional>
#include <map>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/lessons/LearnEnvironment.h"
#include "app/lessons/LessonFlowServices.h"
#include "app/lessons/RecallStepModel.h"
#include "app/lessons/ReviewListenModel.h"

namespace quendal {

class ReviewBlockModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The Learn tab's environment, which open() takes the services from; without one open() opens nothing.
    Q_PROPERTY(quendal::LearnEnvironment *env MEMBER m_env NOTIFY envChanged FINAL)
    // Read when the listening ends: silent skips the speaking.
    Q_PROPERTY(bool silent READ silent WRITE setSilent NOTIFY silentChanged FINAL)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged FINAL)
    Q_PROPERTY(quendal::ReviewListenModel *listenStep READ listenStep NOTIFY phaseChanged FINAL)
    Q_PROPERTY(quendal::RecallStepModel *recallStep READ recallStep NOTIFY phaseChanged FINAL)
    Q_PROPERTY(QString languageName READ languageName CONSTANT FINAL)
    Q_PROPERTY(double nothingDueSeconds READ nothingDueSeconds CONSTANT FINAL)
    // Under "Nothing due for review right now.": why, and when words come back.
    Q_PROPERTY(QString nothingDueReason READ nothingDueReason NOTIFY phaseChanged FINAL)

public:
    // Capitalised: QML reads enum values only so (ReviewBlockModel.Listening).
    enum class Phase { Loading, NothingDue, Listening, Speaking, Written };
    Q_ENUM(Phase)

    static constexpr int kLimit = 10;
    static constexpr std::chrono::milliseconds kNothingDueAdvance{1200};

    explicit ReviewBlockModel(QObject *parent = nullptr);
    ~ReviewBlockModel() override;

    // From QML: the environment's stores.
    Q_INVOKABLE void open();
    // As open(), with the services of the unit runner (a UnitRunnerModel) that runs the block.
    Q_INVOKABLE void openForUnit(QObject *runner);
    // Loads the due words (once: a block that has words or results keeps them) and starts.
    void open(LessonFlowServices services);

    bool silent() const { return m_silent; }
    void setSilent(bool silent);
    Phase phase() const { return m_phase; }
    const QStringList &words() const { return m_words; }
    const std::map<QString, bool> &results() const { return m_results; }
    ReviewListenModel *listenStep() const { return m_listen; }
    RecallStepModel *recallStep() const { return m_recall; }
    QString languageName() const;
    double nothingDueSeconds() const { return kNothingDueAdvance.count() / 1000.0; }
    QString nothingDueReason() const { return m_nothingDueReason; }

    // The Next of the panel shown when nothing is due.
    Q_INVOKABLE void finish();
    // The block leaves the screen: its steps stop all sound and listening.
    Q_INVOKABLE void disappear();

signals:
    void envChanged();
    void silentChanged();
    void phaseChanged();
    // The block is over: the schedule is written, or nothing was due.
    void finished();

private:
    // `action` on this block, while it lives.
    std::function<void()> whileHere(void (ReviewBlockModel::*action)());
    void setPhase(Phase phase);
    void recordResult(const QString &word, bool correct);
    void listeningDone();
    void applyResults();

    // None until the block opens.
    std::optional<LessonFlowServices> m_services;
    bool m_silent = false;
    Phase m_phase = Phase::Loading;
    QStringList m_words;
    QString m_nothingDueReason;
    std::map<QString, bool> m_results;
    QPointer<ReviewListenModel> m_listen;
    QPointer<RecallStepModel> m_recall;
    LearnEnvironment *m_env = nullptr;
};

} // namespace quendal
