pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The silent-mode switch of the unit runner's and the review's top bar: "mic.slash.fill" while
// silent mode is on, "mic.fill" while it is off; a tap flips the setting.
IconButtonStyle {
    id: root

    required property SilentMode silentMode

    objectName: "unit.silent"
    size: 38
    systemImage: silentMode.symbol
    Accessible.name: silentMode.accessibleLabel
    onClicked: silentMode.toggle()
}
