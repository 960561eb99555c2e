#pragma once
// The opening message of a connection ("search", "create", "join", "reset") as the server keeps
// it: every value reduced to what the server accepts (the languages de, en and fa, the levels A1 to
// C1), with the defaults a client would expect.
#include <optional>

#include <QJsonObject>
#include <QString>

#include "core/race/RaceDefinition.h"
#include "server/WireMessage.h"

namespace quendal::server {

struct Greeting {
    QString token;   // the learner's identity; never sent to anyone
    QString code;    // the room code of a "join", upper-case
    QString lang = QStringLiteral("de");
    QString level = QStringLiteral("A1");
    QString mode = wireText(rawValue(RaceMode::mixed));
    int count = 10;  // stations of a private room
    QString build;
    QString country; // two upper-case letters, or empty
    QString name;    // empty: the room names the racer

    // The greeting of a message, or nothing when it lacks a usable token.
    static std::optional<Greeting> from(const WireMessage &message);
    // The greeting as a "search" message, which from() reads back the same.
    QJsonObject toSearch() const;
    // Points are kept per language and level: the level alone for German, "EN-A1" otherwise.
    QString statsKey() const;
};

// The stats key of a language and level (see Greeting::statsKey).
QString statsKey(const QString &lang, const QString &level);

} // namespace quendal::server
