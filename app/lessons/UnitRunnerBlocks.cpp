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
    return QString::fromStdString(kind);
}

UnitBlockScreens appScreens()
{
    // The exercise screens join here as they are built, e.g.
    // {"grammar", QUrl("qrc:/Quendal/app/exercises/GrammarBlockView.qml")}.
    return {};
}

} // namespace quendal::UnitRunnerBlocks
