pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A row of a settings list with a switch at its trailing edge: an optional symbol, a title and an
// optional caption. The row shows `checked` and asks for the other value with toggled(); the
// owner writes the setting, so the switch never drifts from what is stored.
Item {
    id: root

    property string symbol
    property string title
    property string detail
    property bool checked: false
    property bool separator: true
    property ThemePalette colors: Theme.colors

    signal toggled(bool on)

    width: parent ? parent.width : 320
    implicitHeight: Math.max(44, row.implicitHeight + 22)
    Accessible.role: Accessible.CheckBox
    Accessible.name: root.title
    Accessible.checkable: true
    Accessible.checked: root.checked
    Accessible.onToggleAction: root.toggled(!root.checked)
    Accessible.onPressAction: root.toggled(!root.checked)

    ListRow {
        id: row
        anchors.fill: parent
        anchors.rightMargin: track.width + 16
        symbol: root.symbol
        title: root.title
        detail: root.detail
        separator: false
        colors: root.colors
    }
    Rectangle {
        id: track
        objectName: root.objectName !== "" ? root.objectName + ".switch" : ""
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 51
        height: 31
        radius: height / 2
        color: root.checked ? root.colors.success : root.colors.secondaryFill
        antialiasing: true

        Rectangle {
            x: root.checked ? parent.width - width - 2 : 2
            anchors.verticalCenter: parent.verticalCenter
            width: 27
            height: 27
            radius: height / 2
            color: "white"
            antialiasing: true
            Behavior on x { NumberAnimation { duration: 120 } }
        }
    }
    Rectangle {
        visible: root.separator
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 0.5
        color: root.colors.border
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.toggled(!root.checked)
    }
}
