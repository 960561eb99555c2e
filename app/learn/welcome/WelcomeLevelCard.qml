pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A level card of the welcome: the code on a badge, the title above the description, and a check
// on the learner's stored level (a chevron on the others). The whole row is the button.
Item {
    id: root

    property string levelCode
    property string cardTitle
    property string cardDetail
    property bool marked: false
    property bool separator: true
    property ThemePalette colors: Theme.colors

    signal clicked()

    width: parent ? parent.width : 320
    implicitHeight: Math.max(64, texts.implicitHeight + 20)
    Accessible.role: Accessible.Button
    Accessible.name: levelCode + ", " + cardTitle + ", " + cardDetail
    Accessible.checkable: true
    Accessible.checked: marked
    Accessible.onPressAction: root.clicked()

    PressTint {
        anchors.fill: parent
        pressed: area.pressed
        pressedOpacity: 0.06
        color: root.colors.ink
    }
    Rectangle {
        id: badge
        objectName: "welcome.level.badge"
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 44
        radius: 12
        antialiasing: true
        color: root.marked ? root.colors.accentFill : root.colors.accentSoft
        Text {
            anchors.centerIn: parent
            text: root.levelCode
            font.pixelSize: TextStyle.headline
            font.weight: Font.Bold
            color: root.marked ? "white" : root.colors.accent
        }
    }
    Column {
        id: texts
        anchors { left: badge.right; leftMargin: 12; right: mark.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
        spacing: 2
        Text {
            width: parent.width
            text: root.cardTitle
            wrapMode: Text.Wrap
            font.pixelSize: TextStyle.body
            font.weight: Font.DemiBold
            color: root.colors.ink
        }
        Text {
            width: parent.width
            text: root.cardDetail
            wrapMode: Text.Wrap
            font.pixelSize: TextStyle.footnote
            color: root.colors.inkSecondary
        }
    }
    SymbolImage {
        id: mark
        objectName: "welcome.level.mark"
        anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
        name: root.marked ? "checkmark.circle.fill" : "chevron.right"
        size: root.marked ? TextStyle.title3 : TextStyle.footnote
        color: root.marked ? root.colors.accent : root.colors.inkTertiary
    }
    Rectangle {
        visible: root.separator
        anchors { left: texts.left; right: parent.right; bottom: parent.bottom }
        height: 0.5
        color: root.colors.border
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
