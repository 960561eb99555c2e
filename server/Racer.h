#pragma once
// One racer as the protocol describes it to the other clients (never with a token).
#include <optional>

#include <QJsonObject>
#include <QString>

namespace quendal::server {

struct Racer {
    QString id;
    QString name;
    QString color;
    int lane = 0;
    bool online = true;
    int progress = 0;
    int mistakes = 0;
    int crosses = 0;
    std::optional<double> finish; // seconds after the race start
    bool finished = false;
    bool left = false;
    QString build;
    QString country;
    int number = 0;
    QString league = QStringLiteral("bronze");
    std::optional<int> place;

    QJsonObject toJson() const;
    // The racer of toJson() (a room taken over by another instance).
    static Racer fromJson(const QJsonObject &json);
    // Back to the state before any race.
    void resetRace();
};

// The car colours of a room's seats, in the order they are given out.
inline constexpr const char *kRacerColors[] = {"blue", "red", "green", "amber", "violet", "orange"};

} // namespace quendal::server
