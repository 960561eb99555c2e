pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Quendal

// A tappable card: the card draws itself (`contentItem`); while pressed an `ink` tint at 6 % lies over it.
T.AbstractButton {
    id: control

    property real cornerRadius: 20
    property ThemePalette colors: Theme.colors

    padding: 0
    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight

    PressTint {
        anchors.fill: parent
        z: 1
        radius: control.cornerRadius
        pressed: control.pressed
        pressedOpacity: 0.06
        color: control.colors.ink
    }
}
