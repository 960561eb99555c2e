#pragma once
// The private room entry (PrivateRoomView.qml lays it out): a room to create with the learner's
// level and the stations, mode and content kept in the settings (written at once, read again by
// the lobby), and the code of a room to join. "Create room" and "Join" hand their values on to
// the lobby, only while the package is ready; Join also needs a code of at least 4 characters
// without its surrounding blanks. UI thread only.
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "app/race/screens/RaceEntryModel.h"

namespace quendal {

class PrivateRoomModel : public quendal::RaceEntryModel {
    Q_OBJECT
    QML_ELEMENT
    // The learner's level as stored; a created room uses it.
    Q_PROPERTY(QString level READ level NOTIFY settingsChanged FINAL)
    Q_PROPERTY(int stations READ stations WRITE setStations NOTIFY settingsChanged FINAL)
    Q_PROPERTY(QVariantList stationChoices READ stationChoices CONSTANT FINAL)
    Q_PROPERTY(QStringList stationLabels READ stationLabels CONSTANT FINAL)
    Q_PROPERTY(QString focus READ focus WRITE setFocus NOTIFY settingsChanged FINAL)
    Q_PROPERTY(QStringList focusValues READ focusValues CONSTANT FINAL)
    Q_PROPERTY(QStringList focusLabels READ focusLabels CONSTANT FINAL)
    // What the learner typed, kept as typed.
    Q_PROPERTY(QString joinCode READ joinCode WRITE setJoinCode NOTIFY joinCodeChanged FINAL)
    Q_PROPERTY(bool canJoin READ canJoin NOTIFY joinCodeChanged FINAL)

public:
    explicit PrivateRoomModel(QObject *parent = nullptr);

    QString level() const { return learnerLevel(); }
    int stations() const { return RaceEntryModel::stations(); }
    void setStations(int count);
    static QVariantList stationChoices();
    // The counts as plain decimal numbers.
    static QStringList stationLabels();
    QString focus() const { return RaceEntryModel::focus(); }
    void setFocus(const QString &raw);
    static QStringList focusValues();
    static QStringList focusLabels();
    QString joinCode() const { return m_joinCode; }
    void setJoinCode(const QString &code);
    bool canJoin() const;

    // A typed code as the lobby gets it: upper-cased, blanks and tabs at either end removed.
    static QString roomCode(const QString &typed);

    // "Create room": createRoomRequested() with the level and the stored room settings.
    Q_INVOKABLE void create();
    // "Join": joinRoomRequested() with the typed code made a room code.
    Q_INVOKABLE void join();

signals:
    void joinCodeChanged();
    void createRoomRequested(const QString &level, int stations, const QString &mode, const QString &focus);
    void joinRoomRequested(const QString &code);

private:
    QString m_joinCode;
};

} // namespace quendal
