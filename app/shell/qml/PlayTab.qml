import QtQuick
import Quendal

// The Play tab as the root view shows it, loaded by file the first time the tab is chosen
// (RootView): the tab's screens are compiled only then.
PlayTabView {
    required property TabShell shell
    env: shell.play
    road: shell.road
}
