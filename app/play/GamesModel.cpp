/*
 * Builds the rows of the games list from the learner's level and the stored bests. Each refresh
 * replaces all rows; it runs when the environment is set and when its learning store emits
 * gamesChanged.
 */
#include "app/play/GamesModel.h"

#include <QCoreApplication>

#include "app/foundation/stores/LearningStore.h"
#include "core/games/Game.h"

namespace quendal {
namespace {

QString translated(std::string_view key)
{
    // translate() needs a null-terminated string, which a string_view does not promise; the
    // temporary copy lives until the call returns.
    return QCoreApplication::translate("GamesView", std::string(key).c_str());
}

} // namespace

GamesModel::GamesModel(QObject *parent)
    : QObject(parent), m_games({"game", "title", "subtitle", "symbol", "best"}, "game")
{
}

void GamesModel::setEnvironment(PlayEnvironment *env)
{
    if (m_env == env)
        return;
    // Without this the previous environment's store would go on triggering refreshes. On the first
    // call the connection is still empty and nothing happens.
    disconnect(m_bests);
    m_env = env;
    if (env)
        m_bests = connect(&env->learning(), &LearningStore::gamesChanged, this, &GamesModel::refresh);
    refresh();
    emit environmentChanged();
}

CEFRLevel GamesModel::level() const
{
    if (!m_env)
        return CEFRLevel::a1;
    return levelFromRaw(m_env->learner().level().toStdString()).value_or(CEFRLevel::a1);
}

QString GamesModel::levelRaw() const
{
    const std::string_view code = rawValue(level());
    return QString::fromLatin1(code.data(), qsizetype(code.size()));
}

QString GamesModel::header() const
{
    return tr("Level %1 \u00B7 two to three minutes each").arg(levelRaw());
}

void GamesModel::refresh()
{
    QList<QVariantMap> rows;
    if (m_env) {
        const QString language = m_env->learner().language().displayName();
        for (const Game game : kAllGames) {
            QString subtitle = translated(gameSubtitle(game));
            // Filled in after translation, so the lookup key keeps its "%@" and each translation
            // can place the language name where it belongs.
            subtitle.replace(QStringLiteral("%@"), language);
            const std::string_view raw = rawValue(game);
            rows.append({{QStringLiteral("game"), QString::fromLatin1(raw.data(), qsizetype(raw.size()))},
                         {QStringLiteral("title"), translated(gameTitle(game))},
                         {QStringLiteral("subtitle"), subtitle},
                         {QStringLiteral("symbol"), QString::fromLatin1(gameSymbol(game).data(), qsizetype(gameSymbol(game).size()))},
                         {QStringLiteral("best"), qint64(m_env->learning().gameBest(raw, rawValue(level())))}});
        }
    }
    m_games.setRows(rows);
}

} // namespace quendal
