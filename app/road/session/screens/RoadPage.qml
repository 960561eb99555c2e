pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A road opened by its id (from the Learn tab) on the play screen; a road the id no longer names
// shows that it is gone.
//
//   RoadPage { env: tab.road; roadId: "level-A1"; onDismissRequested: stack.pop() }
Item {
    id: root
    objectName: "road.page"

    required property RoadEnvironment env
    required property string roadId
    // A road takes the whole screen, its own bar leading back; a missing one keeps the stack's.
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
            colors: root.colors
            onDismissRequested: root.dismissRequested()
        }
    }
    Text {
        objectName: "road.missing"
        visible: !roadModel.available
        anchors.centerIn: parent
        width: parent.width - 40
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: "This road is not there any more."
        font.pixelSize: TextStyle.body
        color: root.colors.inkSecondary
    }
}
