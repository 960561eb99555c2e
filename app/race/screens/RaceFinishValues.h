#pragma once
// What the race screen's finish panel shows, as typed values for QML: the panel once the own car
// is through, and each racer's mark in the rematch vote. A panel that is not shown holds nothing.
#include <QColor>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/values/VariantList.h"

namespace quendal {

struct RaceVoter {
    Q_GADGET
    QML_VALUE_TYPE(raceVoter)
    Q_PROPERTY(QString id MEMBER id FINAL)
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(QColor color MEMBER color FINAL)
    // "yes", "no" or "none" (not voted yet).
    Q_PROPERTY(QString mark MEMBER mark FINAL)

public:
    QString id;
    QString name;
    QColor color;
    QString mark;

    friend bool operator==(const RaceVoter &, const RaceVoter &) = default;
};

struct RaceFinishContent {
    Q_GADGET
    QML_VALUE_TYPE(raceFinishContent)
    Q_PROPERTY(bool shown MEMBER shown FINAL)
    Q_PROPERTY(QString medal MEMBER medal FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString status MEMBER status FINAL)
    Q_PROPERTY(bool statusStrong MEMBER statusStrong FINAL)
    Q_PROPERTY(bool pollOpen MEMBER pollOpen FINAL)
    // The voters as QML lists them (each a raceVoter).
    Q_PROPERTY(QVariantList voters READ voterValues FINAL)
    // "yes", "no" or empty while undecided.
    Q_PROPERTY(QString decision MEMBER decision FINAL)
    Q_PROPERTY(bool ownVote MEMBER ownVote FINAL)

public:
    bool shown = false;
    QString medal;
    QString title;
    QString status;
    bool statusStrong = false;
    bool pollOpen = false;
    QList<RaceVoter> voters;
    QString decision;
    bool ownVote = false;

    QVariantList voterValues() const { return variantList(voters); }

    friend bool operator==(const RaceFinishContent &, const RaceFinishContent &) = default;
};

} // namespace quendal
