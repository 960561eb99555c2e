pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Quendal

// The bar of the own-word and import sheets: "Cancel" at the leading edge, the title in the
// middle, the confirming action (semibold) at the trailing edge.
Item {
    id: root

    property string title
    property string confirmText
    property bool confirmEnabled: true
    // The confirming button's name, e.g. "addword.save".
    property string confirmName
    property ThemePalette colors: Theme.colors

    signal cancelled()
    signal confirmed()

    implicitWidth: 390
    implicitHeight: 52

    component BarButton: T.Button {
        id: button
        property bool strong: false
        height: root.height
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        leftPadding: 16
        rightPadding: 16
        opacity: enabled ? 1 : 0.4
        font.pixelSize: TextStyle.body
        font.weight: strong ? Font.DemiBold : Font.Normal
        contentItem: Text {
            text: button.text
            font: button.font
            color: root.colors.accent
            verticalAlignment: Text.AlignVCenter
        }
        background: PressTint {
            pressed: button.pressed
            pressedOpacity: 0.06
            color: root.colors.ink
        }
    }

    BarButton {
        objectName: root.objectName !== "" ? root.objectName + ".cancel" : ""
        anchors.left: parent.left
        text: "Cancel"
        onClicked: root.cancelled()
    }
    Text {
        anchors.centerIn: parent
        width: Math.max(0, root.width - 2 * 110)
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: root.title
        font.pixelSize: TextStyle.headline
        font.weight: Font.DemiBold
        color: root.colors.ink
        Accessible.role: Accessible.Heading
    }
    BarButton {
        objectName: root.confirmName
        anchors.right: parent.right
        strong: true
        text: root.confirmText
        enabled: root.confirmEnabled
        onClicked: root.confirmed()
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 0.5
        color: root.colors.border
    }
}
