#pragma once
// What the race screen's station card shows, as typed values for QML: the card of the station
// the own car is at and each of its options. A card that is not shown holds nothing else.
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/values/VariantList.h"

namespace quendal {

struct RaceCardOption {
    Q_GADGET
    QML_VALUE_TYPE(raceCardOption)
    Q_PROPERTY(QString text MEMBER text FINAL)
    Q_PROPERTY(int index MEMBER index FINAL)
    Q_PROPERTY(bool wrong MEMBER wrong FINAL)
    Q_PROPERTY(bool enabled MEMBER enabled FINAL)
    // The article an article option's colour stripe shows ("der", "die", "das"); empty otherwise.
    Q_PROPERTY(QString stripe MEMBER stripe FINAL)

public:
    QString text;
    int index = 0;
    bool wrong = false;
    bool enabled = false;
    QString stripe;

    friend bool operator==(const RaceCardOption &, const RaceCardOption &) = default;
};

struct RaceCardContent {
    Q_GADGET
    QML_VALUE_TYPE(raceCardContent)
    Q_PROPERTY(bool shown MEMBER shown FINAL)
    // The station kind's raw text ("speak", "article", "hear" …).
    Q_PROPERTY(QString kind MEMBER kind FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString status MEMBER status FINAL)
    // "task", "solution" or "penalty".
    Q_PROPERTY(QString block MEMBER block FINAL)
    Q_PROPERTY(bool open MEMBER open FINAL)
    Q_PROPERTY(QString prompt MEMBER prompt FINAL)
    Q_PROPERTY(bool promptRightToLeft MEMBER promptRightToLeft FINAL)
    Q_PROPERTY(bool showsPrompt MEMBER showsPrompt FINAL)
    Q_PROPERTY(bool largePrompt MEMBER largePrompt FINAL)
    Q_PROPERTY(QString meaning MEMBER meaning FINAL)
    // "row", "grid" or "column".
    Q_PROPERTY(QString layout MEMBER layout FINAL)
    Q_PROPERTY(bool optionsRightToLeft MEMBER optionsRightToLeft FINAL)
    // The options as QML lists them (each a raceCardOption).
    Q_PROPERTY(QVariantList options READ optionValues FINAL)
    Q_PROPERTY(bool correct MEMBER correct FINAL)
    Q_PROPERTY(bool showsCorrection MEMBER showsCorrection FINAL)
    Q_PROPERTY(QString correctionBase MEMBER correctionBase FINAL)
    Q_PROPERTY(QString resolution MEMBER resolution FINAL)
    Q_PROPERTY(bool showBase MEMBER showBase FINAL)
    Q_PROPERTY(QString why MEMBER why FINAL)
    Q_PROPERTY(int penaltyRemaining MEMBER penaltyRemaining FINAL)

public:
    bool shown = false;
    QString kind;
    QString title;
    QString status;
    QString block;
    bool open = false;
    QString prompt;
    bool promptRightToLeft = false;
    bool showsPrompt = false;
    bool largePrompt = false;
    QString meaning;
    QString layout;
    bool optionsRightToLeft = false;
    QList<RaceCardOption> options;
    bool correct = false;
    bool showsCorrection = false;
    QString correctionBase;
    QString resolution;
    bool showBase = false;
    QString why;
    int penaltyRemaining = 0;

    QVariantList optionValues() const { return variantList(options); }

    friend bool operator==(const RaceCardContent &, const RaceCardContent &) = default;
};

} // namespace quendal
