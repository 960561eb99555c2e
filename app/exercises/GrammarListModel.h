#pragma once
// The grammar topics of the learning language, a section per level (A1 … C1), each row with the
// learner's progress: a seal at three clean rounds, a half-filled circle once practised, an empty
// circle before, and "n/3" clean rounds once practised. Writes nothing; follows the learning
// store. GrammarListView.qml lays it out and opens a topic's round.
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/lists/RecordListModel.h"
#include "app/lessons/LearnEnvironment.h"

namespace quendal {

class ContentStore;
class LearningStore;

class GrammarListModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The Learn tab's environment, which open() takes the services from; without one open() opens nothing.
    Q_PROPERTY(quendal::LearnEnvironment *env MEMBER m_env NOTIFY envChanged FINAL)
    // Rows: id, level (its code, the section), title, term, symbol, tone (a palette colour name)
    // and counter ("2/3"; empty before the first round).
    Q_PROPERTY(quendal::RecordListModel *topics READ topics CONSTANT FINAL)

public:
    static constexpr int kSolidRounds = 3;

    explicit GrammarListModel(QObject *parent = nullptr);

    // From QML: the environment's stores.
    Q_INVOKABLE void open();
    void open(ContentStore *content, LearningStore *learning);

    RecordListModel *topics() { return &m_topics; }

signals:
    void envChanged();

private:
    void update();

    LearnEnvironment *m_env = nullptr;
    QPointer<ContentStore> m_content;
    QPointer<LearningStore> m_learning;
    RecordListModel m_topics;
};

} // namespace quendal
