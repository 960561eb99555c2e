#pragma once
// What the race entries share (PublicRaceModel, PrivateRoomModel, the practice race's
// RaceSetupModel): the race environment, the race mode kept in the settings, and whether the
// language package is ready, without which no button leads to a race. UI thread only.
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "app/race/screens/RaceEnvironment.h"
#include "app/race/screens/RaceSettings.h"

namespace quendal {

class RaceEntryModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the base of the race entries' models")
    Q_PROPERTY(quendal::RaceEnvironment *env READ environment WRITE setEnvironment NOTIFY environmentChanged FINAL)
    // The stored mode (Other is shown as no choice); setting one stores its raw text.
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY settingsChanged FINAL)
    // Speaking, Silent and Mixed, and their labels in the same order.
    Q_PROPERTY(QVariantList modeValues READ modeValues CONSTANT FINAL)
    Q_PROPERTY(QStringList modeLabels READ modeLabels CONSTANT FINAL)
    Q_PROPERTY(bool packageReady READ packageReady NOTIFY packageReadyChanged FINAL)

public:
    // A race mode as the pickers show it, in the order of RaceMode; Other: a stored text that names
    // no mode. Capitalised: QML reads enum values only so.
    enum class Mode { Speaking, Silent, Mixed, Other };
    Q_ENUM(Mode)

    // The mode a raw text names (Other for any other text); the race mode of a mode (mixed for
    // Other), its raw text ("speaking", "silent", "mixed") and its label.
    static Mode modeOf(const QString &raw);
    static RaceMode raceMode(Mode mode);
    static QString modeText(Mode mode);
    static QString modeLabel(Mode mode);

    explicit RaceEntryModel(QObject *parent = nullptr);

    RaceEnvironment *environment() const { return m_env; }
    void setEnvironment(RaceEnvironment *env);

    Mode mode() const;
    // Stores the mode's raw text; Other stores nothing.
    void setMode(Mode mode);
    static QVariantList modeValues();
    static QStringList modeLabels();
    bool packageReady() const;

signals:
    void environmentChanged();
    void settingsChanged();
    void packageReadyChanged();

protected:
    // The learner's level; "A1" before the environment comes.
    QString learnerLevel() const;
    // The race choices in the environment's store; none before the environment comes.
    std::optional<RaceSettings> settings() const;
    // The stored station count and focus text; the defaults before the environment comes.
    int stations() const;
    QString focus() const;

private:
    QPointer<RaceEnvironment> m_env;
    QMetaObject::Connection m_modelsConnection;
    QMetaObject::Connection m_settingsConnection;
};

} // namespace quendal
