pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A question before a destructive step, as an action sheet over the page: the question, the
// destructive action, and Cancel. Tapping beside it cancels too; only the action confirms.
// Its buttons are named after the sheet: "<objectName>.delete" (the action) and "<objectName>.cancel".
//
//   ConfirmationSheet { objectName: "x.confirm"; shown: model.ask; title: "Delete?"; actionText: "Delete" }
Rectangle {
    id: root

    property bool shown: false
    property string title
    // An optional line under the question.
    property string message
    property string actionText
    property ThemePalette colors: Theme.colors

    signal confirmed()
    signal cancelled()

    anchors.fill: parent
    visible: shown
    color: Qt.rgba(0, 0, 0, 0.4)

    MouseArea {
        anchors.fill: parent
        onClicked: root.cancelled()
    }
    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        spacing: 8

        ListSection {
            width: parent.width
            ListRow {
                title: root.title
                detail: root.message
            }
            ListRow {
                objectName: root.objectName + ".delete"
                title: root.actionText
                tappable: true
                destructive: true
                separator: false
                onClicked: root.confirmed()
            }
        }
        ListSection {
            width: parent.width
            ListRow {
                objectName: root.objectName + ".cancel"
                title: "Cancel"
                tappable: true
                separator: false
                onClicked: root.cancelled()
            }
        }
    }
}
