#pragma once
// Which launch keys of the settings have opened their screen in this run. Each opens once per
// run, however often the tab that reads it is made again (every new service container rebuilds
// the views), so this lives with the application, not with a view. UI thread only.
namespace quendal {

class LaunchHooks {
public:
    // The Words tab's "QuendalSheet" ("add", "import").
    bool wordsSheetApplied = false;
    // The Progress tab's "QuendalSheet" ("settings").
    bool progressSheetApplied = false;
    // The Learn tab's keys ("QuendalSheet", "QuendalUnit", "QuendalRoad" …).
    bool learnHooksApplied = false;
    // The practice race setup's "QuendalRaceStart".
    bool raceStartApplied = false;
};

} // namespace quendal
