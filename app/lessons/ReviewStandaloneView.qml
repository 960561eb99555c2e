pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The review the Learn tab pushes from its review card: a review block behind the review area's
// package gate, titled "Review", with the silent-mode switch for the top bar. `closed` once the
// block is over (the screen is to be popped).
//
//   ReviewStandaloneView { readiness: app.readiness; onClosed: stack.pop() }
Rectangle {
    id: root
    objectName: "reviewStandalone"

    property Readiness readiness: null
    property ThemePalette colors: Theme.colors
    readonly property string title: qsTr("Review")
    // The navigation bar's trailing item; the screen shows it in its own bar when no host takes it.
    readonly property alias silentToggle: toggle

    signal closed()

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    SilentMode { id: silentMode }

    // Gone when a host has taken the switch into its own bar (which then shows the title too).
    Item {
        id: bar
        width: parent.width
        height: toggle.parent === bar ? 52 : 0
        visible: height > 0
        Text {
            anchors.centerIn: parent
            text: root.title
            font.pixelSize: TextStyle.headline
            font.weight: Font.DemiBold
            color: root.colors.ink
        }
        SilentModeButton {
            id: toggle
            anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
            silentMode: silentMode
            colors: root.colors
        }
    }

    RequirementGate {
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        readiness: root.readiness
        area: "review"
        colors: root.colors
        content: Component {
            ReviewBlockView {
                silent: silentMode.on
                colors: root.colors
                onFinished: root.closed()
            }
        }
    }
}
