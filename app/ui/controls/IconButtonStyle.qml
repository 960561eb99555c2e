pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Quendal

// A round icon button: a `size` × `size` circle of `secondaryFill` with the symbol at size × 0.4 in `ink`.
T.Button {
    id: control

    property real size: 32
    property string systemImage
    property ThemePalette colors: Theme.colors

    padding: 0
    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    contentItem: SymbolImage {
        name: control.systemImage
        size: control.size * 0.4
        color: control.colors.ink
        font.weight: Font.DemiBold
    }
    background: Rectangle {
        radius: width / 2
        color: control.colors.secondaryFill
        antialiasing: true

        PressTint {
            anchors.fill: parent
            radius: width / 2
            pressed: control.pressed
            pressedOpacity: 0.10
            color: control.colors.ink
            duration: 0
        }
    }
}
