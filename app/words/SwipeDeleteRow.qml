import QtQuick
import QtQuick.Templates as T
import Quendal

// A list row on the card colour that a leftward swipe opens onto a red "Delete"; tapping it asks
// for the deletion (deleteRequested) and closes the row. The row's content is its contentItem;
// a screen reader reaches the deletion as the row's own action.
//
//   SwipeDeleteRow { objectName: "history.row.x"; contentItem: Row { … }; onDeleteRequested: … }
T.SwipeDelegate {
    id: row

    property ThemePalette colors: Theme.colors
    property bool separator: true

    signal deleteRequested()

    implicitWidth: 320
    clip: true
    implicitHeight: Math.max(44, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 16
    rightPadding: 16
    topPadding: 10
    bottomPadding: 10
    Accessible.role: Accessible.Button
    Accessible.onPressAction: row.clicked()

    background: Rectangle {
        color: row.colors.card
        PressTint {
            anchors.fill: parent
            pressed: row.pressed
            pressedOpacity: 0.06
            color: row.colors.ink
        }
        Rectangle {
            visible: row.separator
            anchors { left: parent.left; leftMargin: 16; right: parent.right; bottom: parent.bottom }
            height: 0.5
            color: row.colors.border
        }
    }

    swipe.right: Rectangle {
        objectName: row.objectName + ".delete"
        width: 88
        height: row.height
        anchors.right: parent.right
        color: row.colors.danger

        Text {
            anchors.centerIn: parent
            text: "Delete"
            font.pixelSize: TextStyle.body
            font.weight: Font.DemiBold
            color: "white"
        }
        T.SwipeDelegate.onClicked: {
            row.swipe.close()
            row.deleteRequested()
        }
    }
}
