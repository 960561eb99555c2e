#pragma once
// How the practice screen starts: the text, the stage, whether it is embedded, and the screens
// the launch hooks open at once ("QuendalWord", "QuendalTopic", "QuendalTab").
#include <optional>
#include <string_view>

#include <QString>

#include "app/practice/PracticeStage.h"
#include "core/sounds/SoundTopic.h"

namespace quendal {

class AppSettings;

struct PracticeLaunchHooks {
    std::optional<QString> word, topic, tab;

    // The hooks as `settings` hold them now.
    static PracticeLaunchHooks read(const AppSettings &settings);
};

struct PracticeEntry {
    QString text;
    PracticeStage stage = PracticeStage::choose;
    bool embedded = false;
    std::optional<SoundTopic> autoTopic;
    bool openFree = false;
    bool openSpell = false;

    // A passed text wins over the launch word and makes the screen embedded; a topic id unknown
    // to the language's profile opens nothing.
    static PracticeEntry make(const std::optional<QString> &passedText, const PracticeLaunchHooks &hooks,
                              std::string_view language);
};

} // namespace quendal
