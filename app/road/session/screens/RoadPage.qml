pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A road opened by its id (from the Learn tab or the road list) on the play screen; a road the
// catalogue cannot build (too few words of its level, or gone) shows the empty state instead.
//
//   RoadPage { env: tab.road; roadId: "level-A1"; onDismissRequested: stack.pop() }
Item {
    id: root
    objectName: "road.page"

    required property RoadEnvironment env
    required property string roadId
    // A road takes the whole screen, its own bar leading back; the empty state keeps the stack's.
    readonly property bool hidesNavigationBar: roadModel.available
    readonly property bool hidesTabBar: roadModel.available
    property ThemePalette colors: Theme.colors
    readonly property RoadGameViewModel model: roadModel

    signal dismissRequested()

    RoadGameViewModel {
        id: roadModel
        Component.onCompleted: roadModel.openRoad(root.env, root.roadId)
    }
    BoundLoader {
        anchors.fill: parent
        active: roadModel.available
        sourceComponent: RoadGameView {
            model: roadModel
            onDismissRequested: root.dismissRequested()
        }
    }
    EmptyStateView {
        objectName: "road.missing"
        visible: !roadModel.available
        anchors.fill: parent
        title: qsTr("Not enough words yet")
        systemImage: "tray"
    }
}
