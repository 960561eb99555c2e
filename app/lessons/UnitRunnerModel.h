#pragma once
// One unit of the level path, block by block: a lesson of the block's topic (chosen once, when
// the block starts), an exercise screen (grammar, dialog, listening, reading) where the app has
// one and its content exists, or a review block; a block that cannot run shows a message whose
// Next goes on. The last block's end records the unit as done, provided at least one block ran;
// a unit without blocks is over at once. A run left half-way is taken up at its block the next
// time the unit opens (the learner's settings keep the place until the unit is done).
//
//   UnitRunnerModel { id: runner; unitId: "a1-u1"; level: "A1" }
//   Component.onCompleted: runner.open()
//
// UI thread only.
#include <cstdint>
#include <optional>

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/lists/RecordListModel.h"
#include "app/lessons/LearnEnvironment.h"
#include "app/lessons/LessonFlowServices.h"
#include "core/content/LevelUnits.h"

namespace quendal {

class UnitRunnerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The Learn tab's environment, which open() takes the services from; without one open() opens nothing.
    Q_PROPERTY(quendal::LearnEnvironment *env MEMBER m_env NOTIFY envChanged FINAL)
    // Inputs read by open(): the unit's id and the learner's level code when it was opened.
    Q_PROPERTY(QString unitId MEMBER m_unitId NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString level MEMBER m_levelCode NOTIFY inputsChanged FINAL)

    Q_PROPERTY(bool found READ found NOTIFY unitChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY unitChanged FINAL)
    Q_PROPERTY(int blockCount READ blockCount NOTIFY unitChanged FINAL)
    Q_PROPERTY(int index READ index NOTIFY blockChanged FINAL)
    Q_PROPERTY(bool finished READ isFinished NOTIFY blockChanged FINAL)
    // Header: rows key and mark ("done", "current", "later"), one per block.
    Q_PROPERTY(quendal::RecordListModel *segments READ segments CONSTANT FINAL)
    // "Block 2 of 5 · Words".
    Q_PROPERTY(QString blockLine READ blockLine NOTIFY blockChanged FINAL)
    // What the running block shows; None when nothing runs.
    Q_PROPERTY(Show show READ showing NOTIFY blockChanged FINAL)
    // Grows with every block started: a new value is a new block screen with fresh state.
    Q_PROPERTY(int blockSerial READ blockSerial NOTIFY blockChanged FINAL)
    Q_PROPERTY(QString lessonId READ lessonId NOTIFY blockChanged FINAL)
    Q_PROPERTY(QUrl screenUrl READ screenUrl NOTIFY blockChanged FINAL)
    Q_PROPERTY(QString contentId READ contentId NOTIFY blockChanged FINAL)
    Q_PROPERTY(QString message READ message NOTIFY blockChanged FINAL)
    Q_PROPERTY(double messageSeconds READ messageSeconds CONSTANT FINAL)

public:
    // Capitalised: QML reads enum values only so (UnitRunnerModel.Lesson).
    enum class Show { None, Lesson, Review, Screen, Message };
    Q_ENUM(Show)

    static constexpr int kMessageAdvanceMs = 1200;

    static QString lessonsDoneMessage() { return QStringLiteral("All lessons of this topic are done."); }
    static QString laterUpdateMessage() { return QStringLiteral("This block comes with a later update."); }

    explicit UnitRunnerModel(QObject *parent = nullptr);
    ~UnitRunnerModel() override;

    // From QML: the unit `unitId` of the environment's content (the level's file first).
    Q_INVOKABLE void open();
    // Runs `unit` from its start block (the start hook's).
    void open(LessonFlowServices services, LearningUnit unit, CEFRLevel level);

    bool found() const { return m_unit.has_value(); }
    QString title() const { return m_unit ? QString::fromStdString(m_unit->title) : QString(); }
    int blockCount() const { return m_unit ? static_cast<int>(m_unit->blocks.size()) : 0; }
    int index() const { return m_index; }
    bool isFinished() const { return m_finished; }
    RecordListModel *segments() { return &m_segments; }
    QString blockLine() const;
    Show showing() const { return m_show; }
    int blockSerial() const { return m_blockSerial; }
    QString lessonId() const { return m_lessonId; }
    QUrl screenUrl() const { return m_screenUrl; }
    QString contentId() const { return m_contentId; }
    QString message() const { return m_message; }
    double messageSeconds() const { return kMessageAdvanceMs / 1000.0; }
    // Blocks whose screen reported its end in this run.
    int blocksRun() const { return m_blocksRun; }
    // What the runner was opened with; its lesson and review blocks are opened with the same.
    const std::optional<LessonFlowServices> &services() const { return m_services; }

    // The running block's screen reported its end (its final button).
    Q_INVOKABLE void blockFinished();
    // The message's Next, and every block's end: the next block, or the end of the unit.
    Q_INVOKABLE void advance();
    // The done screen's button.
    Q_INVOKABLE void close();

signals:
    void envChanged();
    void inputsChanged();
    void unitChanged();
    void blockChanged();
    // "Done" was tapped on the done screen: the runner is to be closed.
    void closed();

private:
    // Decides what the block at m_index shows; the lesson is chosen here, once per block.
    void prepareBlock();
    void showMessage(const QString &message);
    void refreshHeader();

    LearnEnvironment *m_env = nullptr;
    QString m_unitId;
    QString m_levelCode;
    // None until a unit opens.
    std::optional<LessonFlowServices> m_services;
    std::optional<LearningUnit> m_unit;
    CEFRLevel m_level = CEFRLevel::a1;
    int m_index = 0;
    bool m_finished = false;
    int m_blocksRun = 0;
    Show m_show = Show::None;
    int m_blockSerial = 0;
    QString m_lessonId;
    QUrl m_screenUrl;
    QString m_contentId;
    QString m_message;
    RecordListModel m_segments;
};

// The start hook "QuendalUnitBlock": the index of the first block of that kind; 0 without the
// setting or without such a block.
int unitStartBlock(const std::vector<LearningUnit::Block> &blocks, const AppSettings &settings);

} // namespace quendal
