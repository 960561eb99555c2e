pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Quendal

// A list row on the card colour that a leftward swipe opens onto a red "Delete" (and, when
// `editable`, a blue "Edit" after it); tapping one asks for it (deleteRequested, editRequested)
// and closes the row. With `fullSwipe` a swipe across most of the row deletes at once. The row's
// content is its contentItem; a screen reader reaches the deletion as the row's own action.
//
//   SwipeDeleteRow { objectName: "history.row.x"; contentItem: Row { … }; onDeleteRequested: … }
//
// The swipe is the row's own rather than the delegate template's: that one makes its side item on
// the first drag and never frees it.
T.ItemDelegate {
    id: row

    property ThemePalette colors: Theme.colors
    property bool separator: true
    property bool editable: false
    property bool fullSwipe: false
    // How far the row is drawn open, 0 … openWidth.
    property real opened: 0
    readonly property real deleteWidth: 88
    readonly property real openWidth: editable ? 2 * deleteWidth : deleteWidth

    signal deleteRequested()
    signal editRequested()

    function close() { row.opened = 0 }

    implicitWidth: 320
    clip: true
    implicitHeight: Math.max(44, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 16 - opened
    rightPadding: 16 + opened
    leftInset: -opened
    rightInset: opened
    topPadding: 10
    bottomPadding: 10
    Accessible.role: Accessible.Button
    Accessible.onPressAction: row.clicked()

    Behavior on opened {
        enabled: !drag.active
        NumberAnimation { duration: 150; easing.type: Easing.OutCubic }
    }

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

    DragHandler {
        id: drag
        property real from: 0
        target: null
        yAxis.enabled: false
        onActiveChanged: {
            if (active) {
                from = row.opened
            } else if (row.fullSwipe && row.opened > row.width * 0.6) {
                row.close()
                row.deleteRequested()
            } else {
                row.opened = row.opened > row.openWidth / 2 ? row.openWidth : 0
            }
        }
        onTranslationChanged: {
            if (active)
                row.opened = Math.max(0, Math.min(row.fullSwipe ? row.width : row.openWidth, from - translation.x))
        }
    }

    T.AbstractButton {
        objectName: row.objectName + ".edit"
        visible: row.editable && row.opened > 0
        width: row.opened / 2
        height: row.height
        anchors.right: deleteButton.left
        Accessible.name: "Edit"
        background: Rectangle { color: row.colors.accent }
        contentItem: Text {
            text: "Edit"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            font.pixelSize: TextStyle.body
            font.weight: Font.DemiBold
            color: "white"
        }
        onClicked: {
            row.close()
            row.editRequested()
        }
    }
    T.AbstractButton {
        id: deleteButton
        objectName: row.objectName + ".delete"
        visible: row.opened > 0
        width: row.editable ? row.opened / 2 : row.opened
        height: row.height
        anchors.right: parent.right
        Accessible.name: "Delete"
        background: Rectangle { color: row.colors.danger }
        contentItem: Text {
            text: "Delete"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            font.pixelSize: TextStyle.body
            font.weight: Font.DemiBold
            color: "white"
        }
        onClicked: {
            row.close()
            row.deleteRequested()
        }
    }
}
