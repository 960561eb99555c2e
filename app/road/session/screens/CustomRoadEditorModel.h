#pragma once
// The editor of one of the learner's own roads (CustomRoadEditor.qml lays it out): a name, the
// words as typed (counted by the one parse the saved road uses), the learner's saved words or
// ten suggested words of a topic added to them, and the sound focus among the learning
// language's assessable sound topics. Nothing is stored before save(): a new road goes first
// into the store, an edited one keeps its id and creation date. UI thread only.
//
//   CustomRoadEditorModel { id: form }   form.open(env, "")   // a new road
//   form.open(env, ownId)                                      // that own road
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/stores/CustomRoad.h"
#include "app/road/session/screens/RoadEnvironment.h"

namespace quendal {

class CustomRoadEditorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY opened FINAL)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed FINAL)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed FINAL)
    // A sound topic's id; empty: all checked sounds.
    Q_PROPERTY(QString focusTopic READ focusTopic WRITE setFocusTopic NOTIFY changed FINAL)
    // A vocabulary topic's id; empty: any topic.
    Q_PROPERTY(QString suggestTopic READ suggestTopic WRITE setSuggestTopic NOTIFY changed FINAL)
    Q_PROPERTY(int wordCount READ wordCount NOTIFY changed FINAL)
    Q_PROPERTY(QString counter READ counter NOTIFY changed FINAL)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed FINAL)
    Q_PROPERTY(bool hasSavedWords READ hasSavedWords NOTIFY storesChanged FINAL)
    // The "Topic" picker: "Any topic" first (value ""), then every topic of every world.
    Q_PROPERTY(QStringList topicLabels READ topicLabels NOTIFY storesChanged FINAL)
    Q_PROPERTY(QStringList topicValues READ topicValues NOTIFY storesChanged FINAL)
    // The "Sound focus" picker: "All checked sounds" first (value ""), then the assessable topics.
    Q_PROPERTY(QStringList focusLabels READ focusLabels NOTIFY opened FINAL)
    Q_PROPERTY(QStringList focusValues READ focusValues NOTIFY opened FINAL)

public:
    static constexpr std::size_t kSuggested = 10;

    explicit CustomRoadEditorModel(QObject *parent = nullptr);
    ~CustomRoadEditorModel() override;

    // Starts over with the own road of `ownId` (its UUID text), or a new road for an empty or
    // unknown id.
    Q_INVOKABLE void open(quendal::RoadEnvironment *env, const QString &ownId);

    QString title() const;
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString text() const { return m_text; }
    void setText(const QString &text);
    QString focusTopic() const { return m_focusTopic; }
    void setFocusTopic(const QString &topic);
    QString suggestTopic() const { return m_suggestTopic; }
    void setSuggestTopic(const QString &topic);
    int wordCount() const;
    QString counter() const;
    bool canSave() const;
    bool hasSavedWords() const;
    QStringList topicLabels() const;
    QStringList topicValues() const;
    QStringList focusLabels() const;
    QStringList focusValues() const;
    const std::optional<CustomRoad> &original() const { return m_original; }

    // The saved single words (newest first) not yet on the road, added one per line.
    Q_INVOKABLE void addSavedWords();
    // Up to ten words drawn from the chosen topic (any topic: all lessons), those not yet on the
    // road added.
    Q_INVOKABLE void suggestWords();
    // Stores the road (only under canSave) and announces saved().
    Q_INVOKABLE void save();

signals:
    void opened();
    void changed();
    void storesChanged();
    void saved();

private:
    void appendWords(const std::vector<std::string> &candidates);

    QPointer<RoadEnvironment> m_env;
    std::optional<CustomRoad> m_original;
    QString m_name;
    QString m_text;
    QString m_focusTopic;
    QString m_suggestTopic;
};

} // namespace quendal
