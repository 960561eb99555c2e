#pragma once
// One racer as the standings strip and progress line show it while the race runs, and as the
// result table lists it afterwards: typed values for QML.
#include <QColor>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quendal {

struct RaceStandingChip {
    Q_GADGET
    QML_VALUE_TYPE(raceStandingChip)
    Q_PROPERTY(QString id MEMBER id FINAL)
    Q_PROPERTY(int place MEMBER place FINAL)
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(QColor color MEMBER color FINAL)
    Q_PROPERTY(bool self MEMBER self FINAL)
    Q_PROPERTY(bool ghost MEMBER ghost FINAL)
    // A ghost or a racer whose connection is away.
    Q_PROPERTY(bool faded MEMBER faded FINAL)
    // The league's first two letters; empty without one.
    Q_PROPERTY(QString league MEMBER league FINAL)
    Q_PROPERTY(QColor leagueColor MEMBER leagueColor FINAL)
    Q_PROPERTY(int mistakes MEMBER mistakes FINAL)
    Q_PROPERTY(bool finished MEMBER finished FINAL)
    Q_PROPERTY(bool offline MEMBER offline FINAL)
    // Stations passed, 0 … 1.
    Q_PROPERTY(double progress MEMBER progress FINAL)

public:
    QString id;
    int place = 0;
    QString name;
    QColor color;
    bool self = false;
    bool ghost = false;
    bool faded = false;
    QString league;
    QColor leagueColor;
    int mistakes = 0;
    bool finished = false;
    bool offline = false;
    double progress = 0;

    friend bool operator==(const RaceStandingChip &, const RaceStandingChip &) = default;
};

struct RaceResultRow {
    Q_GADGET
    QML_VALUE_TYPE(raceResultRow)
    Q_PROPERTY(QString id MEMBER id FINAL)
    Q_PROPERTY(int place MEMBER place FINAL)
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(QColor color MEMBER color FINAL)
    Q_PROPERTY(bool isSelf MEMBER isSelf FINAL)
    Q_PROPERTY(int mistakes MEMBER mistakes FINAL)
    // The finish time, or the stations passed ("3/10") of a racer still out.
    Q_PROPERTY(QString time MEMBER time FINAL)

public:
    QString id;
    int place = 0;
    QString name;
    QColor color;
    bool isSelf = false;
    int mistakes = 0;
    QString time;

    friend bool operator==(const RaceResultRow &, const RaceResultRow &) = default;
};

} // namespace quendal
