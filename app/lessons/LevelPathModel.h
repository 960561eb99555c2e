#pragma once
// The level path: the learner's level (the setting "learnerLevel" with the content's language's
// suffix, A1 when absent or not a level) picked among the five level chips, and the units of
// that level in file order, each with its blocks, a check when done and a mark on the first unit
// not done. Everything is derived again whenever the level, the units or the finished units
// change. A row asks for its unit through unitRequested; the Learn tab pushes the runner.
//
//   LevelPathModel { content: env.content; learning: env.learning; settings: env.settings }
//
// UI thread only.
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/content/ContentStore.h"
#include "app/foundation/lists/RecordListModel.h"
#include "app/foundation/settings/LearnerSettings.h"
#include "app/foundation/stores/LearningStore.h"

namespace quendal {

class AppSettings;

class LevelPathModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *content READ contentObject WRITE setContentObject NOTIFY storesChanged)
    Q_PROPERTY(QObject *learning READ learningObject WRITE setLearningObject NOTIFY storesChanged)
    // The settings store the level is read from and written to; before it comes, A1 and no choice.
    Q_PROPERTY(QObject *settings READ settingsObject WRITE setSettingsObject NOTIFY storesChanged)
    // The current level's code, "A1" … "C1".
    Q_PROPERTY(QString level READ level NOTIFY pathChanged)
    // Rows code, selected, available (the level has units), one per level.
    Q_PROPERTY(quendal::RecordListModel *levels READ levels CONSTANT)
    // Rows unitId, title, number (from 1), mark ("done", "current", "plain"), blocksLine.
    Q_PROPERTY(quendal::RecordListModel *units READ units CONSTANT)
    // "2 of 12 units done".
    Q_PROPERTY(QString doneLine READ doneLine NOTIFY pathChanged)

public:
    explicit LevelPathModel(QObject *parent = nullptr);
    ~LevelPathModel() override;

    void setContent(ContentStore *content);
    void setLearning(LearningStore *learning);
    void setSettings(AppSettings *settings);
    // "learnerLevel" with the suffix of the content's language (German's before the content comes);
    // empty before the settings come.
    QString levelKey() const;

    QString level() const;
    CEFRLevel currentLevel() const;
    RecordListModel *levels() { return &m_levels; }
    RecordListModel *units() { return &m_units; }
    QString doneLine() const { return m_doneLine; }

    // A chip tap: stores the level's code (a level without units cannot be picked).
    Q_INVOKABLE void chooseLevel(const QString &code);
    // A unit row tap.
    Q_INVOKABLE void openUnit(const QString &unitId);

signals:
    void storesChanged();
    void pathChanged();
    // The unit to run in the unit runner, with the level it was opened at.
    void unitRequested(const QString &unitId, const QString &level);

private:
    QObject *contentObject() const { return m_content; }
    void setContentObject(QObject *o) { setContent(qobject_cast<ContentStore *>(o)); }
    QObject *learningObject() const { return m_learning; }
    void setLearningObject(QObject *o) { setLearning(qobject_cast<LearningStore *>(o)); }
    QObject *settingsObject() const;
    void setSettingsObject(QObject *o);
    // Points `held` at `store` and rebuilds whenever the store's `changed` is emitted.
    template <class Store> void follow(QPointer<Store> &held, Store *store, void (Store::*changed)());
    void rebuild();
    // Nothing before the settings come.
    std::optional<LearnerSettings> learner() const;

    QPointer<ContentStore> m_content;
    QPointer<LearningStore> m_learning;
    QPointer<AppSettings> m_settings;
    RecordListModel m_levels;
    RecordListModel m_units;
    QString m_doneLine;
};

} // namespace quendal
