#pragma once
// What the start keys in the settings ask of a new root view: the tab to start on and whether
// the welcome comes up. Read each time a root view is made or shown.
#include "app/shell/RootArea.h"

namespace quendal {

class AppSettings;

struct RootLaunch {
    // "QuendalTab" names the start tab; "QuendalRoad", "QuendalWord" and "QuendalTopic" are
    // opened by the screens themselves and, like "QuendalTab", keep the welcome away.
    // "QuendalWelcome" true brings the welcome up at every appearance.
    static constexpr char kTabKey[] = "QuendalTab";
    static constexpr char kRoadKey[] = "QuendalRoad";
    static constexpr char kWordKey[] = "QuendalWord";
    static constexpr char kTopicKey[] = "QuendalTopic";
    static constexpr char kWelcomeKey[] = "QuendalWelcome";

    RootArea area = RootArea::way;
    // One of the four start keys holds any value at all, an empty text included.
    bool startKeyFound = false;
    bool forceWelcome = false;

    static RootLaunch read(const AppSettings &store);

    // The welcome comes up on a first launch without start keys, or when it is forced.
    bool showsWelcome(bool didShowWelcome) const { return (!didShowWelcome && !startKeyFound) || forceWelcome; }
};

} // namespace quendal
