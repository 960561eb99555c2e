pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A lesson screen that plays sound, behind its `area`'s package gate: its own bar with `title`
// and the silent-mode switch (gone when a host has taken the switch into its own bar, which then
// shows the title too), then `content` once the gate opens.
//
//   SoundScreenFrame { title: qsTr("Review"); area: "review"; content: Component { … } }
Rectangle {
    id: frame

    property Readiness readiness: null
    // The settings store the silent-mode switch is kept in.
    property QtObject settings: null
    property ThemePalette colors: Theme.colors
    property string title
    property string area
    property Component content
    readonly property SilentMode silentMode: silent
    // The navigation bar's trailing item; the screen shows it in its own bar when no host takes it.
    readonly property alias silentToggle: toggle

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    SilentMode {
        id: silent
        settings: frame.settings
    }

    Item {
        id: bar
        width: parent.width
        height: toggle.parent === bar ? 52 : 0
        visible: height > 0
        Text {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 120)
            elide: Text.ElideRight
            text: frame.title
            font.pixelSize: TextStyle.headline
            font.weight: Font.DemiBold
            color: frame.colors.ink
        }
        SilentModeButton {
            id: toggle
            anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
            silentMode: silent
        }
    }

    RequirementGate {
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        readiness: frame.readiness
        area: frame.area
        content: frame.content
    }
}
