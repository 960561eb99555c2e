/*
 * Turns a block kind into the text the learner reads, and lists the exercise screens the
 * application ships. Both are fixed tables keyed by the exact kind string, one giving the label
 * and the other the screen. "lesson" and "review" have a label but no screen entry, because
 * UnitRunnerModel shows those two without looking one up.
 */
#include "app/lessons/UnitRunnerBlocks.h"

#include <array>
#include <utility>

namespace quendal::UnitRunnerBlocks {

QString kindName(const std::string &kind)
{
    static const std::array<std::pair<const char *, const char *>, 6> names{{{"lesson", "Words"},
                                                                              {"grammar", "Grammar"},
                                                                              {"review", "Review"},
                                                                              {"dialog", "Dialog"},
                                                                              {"listening", "Listening"},
                                                                              {"reading", "Reading"}}};
    for (const auto &[raw, name] : names)
        if (kind == raw)
            return QString::fromLatin1(name);
    // Matching is exact, so "lesson" gives "Words" while "Lesson" falls through and is returned as
    // "Lesson".
    return QString::fromStdString(kind);
}

UnitBlockScreens appScreens()
{
    return {{QStringLiteral("grammar"), QUrl(QStringLiteral("qrc:/Quendal/exercises/GrammarBlock.qml"))},
            {QStringLiteral("dialog"), QUrl(QStringLiteral("qrc:/Quendal/exercises/DialogBlock.qml"))},
            {QStringLiteral("listening"), QUrl(QStringLiteral("qrc:/Quendal/exercises/ListeningBlock.qml"))},
            {QStringLiteral("reading"), QUrl(QStringLiteral("qrc:/Quendal/exercises/ReadingBlock.qml"))}};
}

} // namespace quendal::UnitRunnerBlocks
