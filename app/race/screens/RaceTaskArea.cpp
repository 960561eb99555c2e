/*
 * Turns the round's present state into plain values for the station card and the finish panel.
 * Both builders only read the RaceGame and keep nothing between calls, so the caller has to build
 * again after the round changes. raceStationCard serves the phases up to the finish and
 * raceFinishPanel the time after it; each returns a default value outside its own part.
 */
#include "app/race/screens/RaceTaskArea.h"

#include <QColor>
#include <QCoreApplication>
#include <QStringList>

#include "app/foundation/text/Utf8.h"
#include "app/race/session/RaceGame.h"
#include "app/race/screens/RaceColors.h"
#include "core/race/RaceCardRules.h"
#include "core/vocabulary/NativeLanguage.h"

namespace quendal {
namespace {

// Looks the texts up in the "RaceView" context, so translations for this code have to be filed
// under that name.
QString tr(const char *text) { return QCoreApplication::translate("RaceView", text); }

using Kind = RaceStationKind;
using PhaseKind = RaceEngine::Phase::Kind;

QString kindSuffix(Kind kind)
{
    switch (kind) {
    case Kind::speak: return tr(" · Speak");
    case Kind::article: return tr(" · der, die or das?");
    case Kind::meaning: return tr(" · Which meaning?");
    case Kind::gap: return tr(" · Fill the gap");
    case Kind::trueFalse: return tr(" · Right or wrong?");
    case Kind::hear: return tr(" · What do you hear?");
    case Kind::translate: return tr(" · Which word?");
    case Kind::form: return tr(" · Plural?");
    case Kind::compare: return tr(" · Which sentence fits?");
    }
    return {};
}

bool largePrompt(Kind kind)
{
    return kind == Kind::speak || kind == Kind::article || kind == Kind::meaning || kind == Kind::translate
           || kind == Kind::form;
}

// The row test comes first and wins over the grid; a station that passes neither test gets a
// column.
QString layoutOf(const RaceStation &station)
{
    if (raceOptionsInRow(station.kind))
        return QStringLiteral("row");
    return raceOptionsInGrid(station.kind, station.options) ? QStringLiteral("grid") : QStringLiteral("column");
}

// Each option carries its index in the station's list, the same number the engine keeps in
// wrongPicks. With der, die, das and a wrong pick of 1 in an open task, die is marked wrong and
// closed while 0 and 2 stay open. The last value is filled only for the three articles at an
// article station.
QList<RaceCardOption> optionsOf(const RaceStation &station, const RaceEngine &engine, bool open)
{
    QList<RaceCardOption> options;
    for (int i = 0; i < int(station.options.size()); ++i) {
        const std::string &text = station.options[std::size_t(i)];
        const bool wrong = engine.wrongPicks().contains(i);
        const bool article = station.kind == Kind::article && (text == "der" || text == "die" || text == "das");
        options.append(RaceCardOption{fromUtf8(text), i, wrong, open && !wrong, article ? fromUtf8(text) : QString()});
    }
    return options;
}

} // namespace

RaceCardContent raceStationCard(const RaceGame &game, const RaceTextDirections &directions)
{
    const RaceEngine &engine = game.engine();
    const auto station = game.currentStation();
    const RaceEngine::Phase phase = engine.phase();
    if (!station || phase.kind == PhaseKind::finished)
        return {};
    const bool open = phase.kind == PhaseKind::task;
    // Idle counts as driving, so the card already shows "Driving …" before the car moves.
    const bool driving = phase.kind == PhaseKind::idle || phase.kind == PhaseKind::driving;
    // Stays "task" while driving as well; only the resolved and penalty phases switch the block.
    QString block = QStringLiteral("task");
    if (phase.kind == PhaseKind::resolved)
        block = QStringLiteral("solution");
    else if (phase.kind == PhaseKind::penalty)
        block = QStringLiteral("penalty");
    QString status;
    if (driving)
        status = tr("Driving …");
    else if (open)
        status = tr("Attempt %1 of 2").arg(engine.attempt());
    // Whether the answer was right is read only in the resolved phase, so this is false during
    // driving, the task and the penalty.
    const bool correct = phase.kind == PhaseKind::resolved && phase.right;
    // A native code that names no known language counts as left to right.
    const bool nativeRtl = NativeLanguage::language(directions.nativeCode.toStdString()).has_value()
                           && NativeLanguage::isRightToLeft(directions.nativeCode.toStdString());
    RaceCardContent card;
    card.shown = true;
    card.kind = fromUtf8(std::string(rawValue(station->kind)));
    card.title = tr("Station %1").arg(station->number) + kindSuffix(station->kind);
    card.status = status;
    card.block = block;
    card.open = open;
    card.prompt = fromUtf8(station->prompt);
    card.promptRightToLeft = directions.learningRightToLeft;
    // The prompt text is in the card for a hear station too; this flag alone keeps it from being
    // shown.
    card.showsPrompt = station->kind != Kind::hear;
    card.largePrompt = largePrompt(station->kind);
    card.meaning = fromUtf8(station->meaning.value_or(std::string()));
    card.layout = layoutOf(*station);
    card.optionsRightToLeft = raceOptionsInNativeLanguage(station->kind) && nativeRtl;
    card.options = optionsOf(*station, engine, open);
    card.correct = correct;
    card.showsCorrection = raceShowsCorrection(*station, correct);
    card.correctionBase = fromUtf8(station->correctionBase.value_or(std::string()));
    card.resolution = fromUtf8(station->resolution);
    card.showBase = station->kind == Kind::trueFalse;
    // Since correct is false before the station is resolved, the reason is filled in during the
    // task already, as is the resolution. The block value tells the view which part is due.
    card.why = correct ? QString() : fromUtf8(station->why.value_or(std::string()));
    card.penaltyRemaining = game.penaltyRemaining();
    return card;
}

RaceFinishContent raceFinishPanel(const RaceGame &game)
{
    if (!game.engine().isFinished())
        return {};
    // 0 when the engine has no place for the own id.
    const int place = game.engine().place(game.selfID()).value_or(0);
    QString status;
    // An open poll comes before the waiting names, so the rematch question shows even while others
    // are still driving.
    if (game.pollOpen()) {
        status = tr("Another round?");
    } else if (const auto names = game.waitingNames(); !names.empty()) {
        status = tr("Waiting for %1").arg(QStringList(names.begin(), names.end()).join(QStringLiteral(", ")));
    } else {
        status = tr("Everyone finished");
    }
    QList<RaceVoter> voters;
    // Goes through the drivers and not the votes, so that someone who has not voted is listed too.
    // A missing entry and an entry without a value both give "none".
    for (const auto &meta : game.metas()) {
        const auto vote = game.pollVotes().find(meta.id);
        QString mark = QStringLiteral("none");
        if (vote != game.pollVotes().end() && vote->second)
            mark = *vote->second ? QStringLiteral("yes") : QStringLiteral("no");
        voters.append(RaceVoter{fromUtf8(meta.id), fromUtf8(meta.name), raceQColor(meta.color), mark});
    }
    const auto own = game.pollVotes().find(game.selfID());
    // True for a yes and for a no: it tells that the learner has voted, not how.
    const bool ownVote = own != game.pollVotes().end() && own->second.has_value();
    // Stays empty until the poll is decided, which keeps "undecided" apart from "no".
    QString decision;
    if (game.pollDecision())
        decision = *game.pollDecision() ? QStringLiteral("yes") : QStringLiteral("no");
    // The values are given by position, so their order must match the fields of RaceFinishContent;
    // the two pollOpen values fill two separate fields.
    return RaceFinishContent{true,
                             fromUtf8(std::string(raceMedal(place))),
                             tr("Finish! %1. place").arg(place),
                             status,
                             game.pollOpen(),
                             game.pollOpen(),
                             voters,
                             decision,
                             ownVote};
}

} // namespace quendal
