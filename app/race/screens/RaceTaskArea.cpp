#include "app/race/screens/RaceTaskArea.h"

#include <QColor>
#include <QCoreApplication>
#include <QStringList>
#include <QVariantList>

#include "app/foundation/text/Utf8.h"
#include "app/race/session/RaceGame.h"
#include "app/race/screens/RaceColors.h"
#include "core/race/RaceCardRules.h"
#include "core/vocabulary/NativeLanguage.h"

namespace quendal {
namespace {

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

QString layoutOf(const RaceStation &station)
{
    if (raceOptionsInRow(station.kind))
        return QStringLiteral("row");
    return raceOptionsInGrid(station.kind, station.options) ? QStringLiteral("grid") : QStringLiteral("column");
}

QVariantList optionsOf(const RaceStation &station, const RaceEngine &engine, bool open)
{
    QVariantList options;
    for (int i = 0; i < int(station.options.size()); ++i) {
        const std::string &text = station.options[std::size_t(i)];
        const bool wrong = engine.wrongPicks().contains(i);
        const bool article = station.kind == Kind::article && (text == "der" || text == "die" || text == "das");
        options.append(QVariantMap{{QStringLiteral("text"), fromUtf8(text)},
                                   {QStringLiteral("index"), i},
                                   {QStringLiteral("wrong"), wrong},
                                   {QStringLiteral("enabled"), open && !wrong},
                                   {QStringLiteral("stripe"), article ? fromUtf8(text) : QString()}});
    }
    return options;
}

} // namespace

QVariantMap raceStationCard(const RaceGame &game, const RaceTextDirections &directions)
{
    const RaceEngine &engine = game.engine();
    const auto station = game.currentStation();
    const RaceEngine::Phase phase = engine.phase();
    if (!station || phase.kind == PhaseKind::finished)
        return {{QStringLiteral("shown"), false}};
    const bool open = phase.kind == PhaseKind::task;
    const bool driving = phase.kind == PhaseKind::idle || phase.kind == PhaseKind::driving;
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
    const bool correct = phase.kind == PhaseKind::resolved && phase.right;
    const bool nativeRtl = NativeLanguage::language(directions.nativeCode.toStdString()).has_value()
                           && NativeLanguage::isRightToLeft(directions.nativeCode.toStdString());
    return {
        {QStringLiteral("shown"), true},
        {QStringLiteral("kind"), fromUtf8(std::string(rawValue(station->kind)))},
        {QStringLiteral("title"), tr("Station %1").arg(station->number) + kindSuffix(station->kind)},
        {QStringLiteral("status"), status},
        {QStringLiteral("block"), block},
        {QStringLiteral("open"), open},
        {QStringLiteral("prompt"), fromUtf8(station->prompt)},
        {QStringLiteral("promptRightToLeft"), directions.learningRightToLeft},
        {QStringLiteral("showsPrompt"), station->kind != Kind::hear},
        {QStringLiteral("largePrompt"), largePrompt(station->kind)},
        {QStringLiteral("meaning"), fromUtf8(station->meaning.value_or(std::string()))},
        {QStringLiteral("layout"), layoutOf(*station)},
        {QStringLiteral("optionsRightToLeft"), raceOptionsInNativeLanguage(station->kind) && nativeRtl},
        {QStringLiteral("options"), optionsOf(*station, engine, open)},
        {QStringLiteral("correct"), correct},
        {QStringLiteral("showsCorrection"), raceShowsCorrection(*station, correct)},
        {QStringLiteral("correctionBase"), fromUtf8(station->correctionBase.value_or(std::string()))},
        {QStringLiteral("resolution"), fromUtf8(station->resolution)},
        {QStringLiteral("showBase"), station->kind == Kind::trueFalse},
        {QStringLiteral("why"), correct ? QString() : fromUtf8(station->why.value_or(std::string()))},
        {QStringLiteral("penaltyRemaining"), game.penaltyRemaining()},
    };
}

QVariantMap raceFinishPanel(const RaceGame &game)
{
    if (!game.engine().isFinished())
        return {{QStringLiteral("shown"), false}};
    const int place = game.engine().place(game.selfID()).value_or(0);
    QString status;
    if (game.pollOpen()) {
        status = tr("Another round?");
    } else if (const auto names = game.waitingNames(); !names.empty()) {
        status = tr("Waiting for %1").arg(QStringList(names.begin(), names.end()).join(QStringLiteral(", ")));
    } else {
        status = tr("Everyone finished");
    }
    QVariantList voters;
    for (const auto &meta : game.metas()) {
        const auto vote = game.pollVotes().find(meta.id);
        QString mark = QStringLiteral("none");
        if (vote != game.pollVotes().end() && vote->second)
            mark = *vote->second ? QStringLiteral("yes") : QStringLiteral("no");
        voters.append(QVariantMap{{QStringLiteral("id"), fromUtf8(meta.id)},
                                  {QStringLiteral("name"), fromUtf8(meta.name)},
                                  {QStringLiteral("color"), raceQColor(meta.color)},
                                  {QStringLiteral("mark"), mark}});
    }
    const auto own = game.pollVotes().find(game.selfID());
    const bool ownVote = own != game.pollVotes().end() && own->second.has_value();
    QString decision;
    if (game.pollDecision())
        decision = *game.pollDecision() ? QStringLiteral("yes") : QStringLiteral("no");
    return {
        {QStringLiteral("shown"), true},
        {QStringLiteral("medal"), fromUtf8(std::string(raceMedal(place)))},
        {QStringLiteral("title"), tr("Finish! %1. place").arg(place)},
        {QStringLiteral("status"), status},
        {QStringLiteral("statusStrong"), game.pollOpen()},
        {QStringLiteral("pollOpen"), game.pollOpen()},
        {QStringLiteral("voters"), voters},
        {QStringLiteral("decision"), decision},
        {QStringLiteral("ownVote"), ownVote},
    };
}

} // namespace quendal
