#pragma once
// The public race entry (PublicRaceView.qml lays it out): the level of public races (the one
// picked here, else the learner's), the mode, the learner's league at that level, and "Find a
// race", which hands the level and mode on to matchmaking. Choices are written to the settings at
// once. UI thread only.
#include <QString>
#include <QStringList>

#include "app/race/screens/RaceEntryModel.h"

namespace quendal {

class PublicRaceModel : public quendal::RaceEntryModel {
    Q_OBJECT
    QML_ELEMENT
    // The picked public level when one is stored, else the learner's level; as stored either way.
    Q_PROPERTY(QString level READ level WRITE setLevel NOTIFY settingsChanged FINAL)
    // "A1" … "C1", and the index of `level` among them (-1 for a level that is none of them).
    Q_PROPERTY(QStringList levels READ levels CONSTANT FINAL)
    Q_PROPERTY(int levelIndex READ levelIndex NOTIFY settingsChanged FINAL)
    // "<league> · <points>" of `level`.
    Q_PROPERTY(QString leagueLine READ leagueLine NOTIFY settingsChanged FINAL)

public:
    explicit PublicRaceModel(QObject *parent = nullptr);

    QString level() const;
    // Stores the level picked for public races; later changes of the learner's level leave it.
    void setLevel(const QString &raw);
    static QStringList levels();
    int levelIndex() const { return int(levels().indexOf(level())); }
    QString leagueLine() const;

    // "Find a race": searchRequested() with the level as stored (not checked) and the stored
    // mode, while the package is ready.
    Q_INVOKABLE void search();

signals:
    void searchRequested(const QString &level, quendal::RaceEntryModel::Mode mode);
};

} // namespace quendal
