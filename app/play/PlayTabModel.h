#pragma once
// The Play tab's decisions (PlayTabView.qml lays them out): the league card (points of the
// learner's level, league, distance to the next league, flag), the race settings (flag, hidden
// reactions, the server line), the online count from the race server's health endpoint, and the
// deletion of the race points with its outcome in the error centre. Settings are read anew
// whenever one of them is written anywhere in the app. UI thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QColor>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/play/OnlineProbe.h"
#include "app/play/PlayEnvironment.h"

namespace quendal {

class DeviceRegion;
class ErrorCenter;

class PlayTabModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quendal::PlayEnvironment *env READ environment WRITE setEnvironment NOTIFY environmentChanged FINAL)
    // Where a failed reset is reported and a confirmed one clears the race error; none: nothing is.
    Q_PROPERTY(QObject *errors READ errorsObject WRITE setErrorsObject NOTIFY errorsChanged FINAL)

    // --- The league card
    Q_PROPERTY(QString level READ level NOTIFY cardChanged FINAL)
    Q_PROPERTY(qint64 points READ points NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString leagueTitle READ leagueTitle NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString pointsLine READ pointsLine NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString nextLeagueLine READ nextLeagueLine NOTIFY cardChanged FINAL)
    Q_PROPERTY(QColor leagueColor READ leagueColor NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString flag READ flag NOTIFY cardChanged FINAL)

    // --- The sound-road card's detail, with the learning language's name
    Q_PROPERTY(QString roadDetail READ roadDetail NOTIFY environmentChanged FINAL)

    // --- Race settings
    // The stored race country: "" = the device region, "ZZ" = neutral, or a code set elsewhere.
    Q_PROPERTY(QString country READ country WRITE setCountry NOTIFY cardChanged FINAL)
    Q_PROPERTY(QStringList countryLabels READ countryLabels NOTIFY cardChanged FINAL)
    Q_PROPERTY(QStringList countryValues READ countryValues CONSTANT FINAL)
    Q_PROPERTY(bool hideReactions READ hideReactions WRITE setHideReactions NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString serverLine READ serverLine NOTIFY cardChanged FINAL)

    // --- Players online (-1: not known) and the public-race card's badge ("" when none)
    Q_PROPERTY(int online READ online NOTIFY onlineChanged FINAL)
    Q_PROPERTY(QString onlineBadge READ onlineBadge NOTIFY onlineChanged FINAL)
    // A probe is running.
    Q_PROPERTY(bool probing READ probing NOTIFY probingChanged FINAL)
    // A probe of the refresh gesture is running: the gesture's spinner shows as long.
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged FINAL)

    // --- Deleting the race points
    Q_PROPERTY(bool confirmReset READ confirmReset WRITE setConfirmReset NOTIFY confirmResetChanged FINAL)
    Q_PROPERTY(bool resetting READ resetting NOTIFY resettingChanged FINAL)

public:
    // Deletes the race points on the server of that setting; resolves to whether it confirmed.
    using ResetPoints = std::function<QFuture<bool>(const QString &server)>;

    explicit PlayTabModel(QObject *parent = nullptr);
    ~PlayTabModel() override;

    PlayEnvironment *environment() const { return m_env; }
    void setEnvironment(PlayEnvironment *env);
    ErrorCenter *errors() const { return m_errors; }
    void setErrors(ErrorCenter *errors);
    // The race client's reset unless replaced; the system's region unless replaced (it must
    // outlive this model).
    void setResetPoints(ResetPoints reset) { m_resetPoints = std::move(reset); }
    void setRegion(const DeviceRegion *region);

    QString level() const;
    qint64 points() const;
    QString leagueTitle() const;
    QString pointsLine() const;
    QString nextLeagueLine() const;
    QColor leagueColor() const;
    QString flag() const;
    QString roadDetail() const;

    QString country() const;
    void setCountry(const QString &country);
    QStringList countryLabels() const;
    static QStringList countryValues();
    bool hideReactions() const;
    void setHideReactions(bool hidden);
    QString serverLine() const;

    int online() const { return m_online ? int(*m_online) : -1; }
    QString onlineBadge() const;
    bool probing() const { return m_probes > 0; }
    bool refreshing() const { return m_refreshes > 0; }

    bool confirmReset() const { return m_confirmReset; }
    void setConfirmReset(bool shown);
    bool resetting() const { return m_resetting; }

    // The page shows: the league card is read again and the online count probed.
    Q_INVOKABLE void appear();
    // The page went away: its probes end.
    Q_INVOKABLE void disappear();
    // Probes the online count (also part of appear()).
    Q_INVOKABLE void loadOnline();
    // The page was pulled down: the online count is probed, and `refreshing` holds until that
    // probe has ended.
    Q_INVOKABLE void refresh();
    // "Delete" in the confirmation: the race points are deleted on the server. The deletion runs
    // to its end even when this model goes first; its outcome still reaches the error centre.
    Q_INVOKABLE void deletePoints();

signals:
    void environmentChanged();
    void errorsChanged();
    void cardChanged();
    void onlineChanged();
    void probingChanged();
    void refreshingChanged();
    void confirmResetChanged();
    void resettingChanged();

private:
    // The race server setting; before the environment comes, the built-in one.
    QString server() const;
    QObject *errorsObject() const;
    void setErrorsObject(QObject *errors);
    void setOnline(std::optional<std::int64_t> online);
    void setResetting(bool resetting);
    void startProbe(bool refresh);
    void probeEnded(bool refresh);
    OnlineProbe &probe();

    QPointer<PlayEnvironment> m_env;
    QMetaObject::Connection m_settingsConnection;
    QPointer<ErrorCenter> m_errors;
    ResetPoints m_resetPoints;
    const DeviceRegion *m_region;
    std::unique_ptr<OnlineProbe> m_probe;
    std::optional<std::int64_t> m_online;
    int m_probes = 0;
    int m_refreshes = 0; // of m_probes, those of the refresh gesture
    // Bumped by disappear(): an answer of an earlier appearance is not applied.
    int m_generation = 0;
    bool m_confirmReset = false;
    bool m_resetting = false;
};

} // namespace quendal
