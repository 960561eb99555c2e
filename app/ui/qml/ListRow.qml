pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// One row of a ListSection: an optional leading symbol, a title, and under it an optional detail
// line in the caption font, or a value at the trailing edge; an optional chevron for rows that
// open another screen. A row
// with `tappable` set is a button (clicked); a destructive row draws its title in `danger`.
Item {
    id: root

    property string symbol
    property string title
    property string detail
    property string value
    property bool tappable: false
    property bool destructive: false
    property bool chevron: false
    property bool separator: true
    property ThemePalette colors: Theme.colors
    readonly property bool pressed: area.pressed

    signal clicked()

    width: parent ? parent.width : 320
    implicitHeight: Math.max(44, texts.implicitHeight + 22)
    opacity: enabled ? 1 : 0.4
    Accessible.role: tappable ? Accessible.Button : Accessible.StaticText
    Accessible.name: value !== "" ? title + ", " + value : (detail !== "" ? title + ", " + detail : title)
    Accessible.onPressAction: if (tappable && enabled) root.clicked()

    PressTint {
        anchors.fill: parent
        pressed: area.pressed
        pressedOpacity: 0.06
        color: root.colors.ink
    }
    SymbolImage {
        id: leading
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: root.symbol !== "" ? 28 : 0
        name: root.symbol
        size: TextStyle.body
        color: root.destructive ? root.colors.danger : root.colors.accent
    }
    Column {
        id: texts
        anchors.left: leading.right
        anchors.leftMargin: root.symbol !== "" ? 8 : 0
        anchors.right: trailing.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            width: parent.width
            text: root.title
            font.pixelSize: TextStyle.body
            color: root.destructive ? root.colors.danger : root.colors.ink
            wrapMode: Text.WordWrap
        }
        Text {
            width: parent.width
            visible: root.detail !== ""
            text: root.detail
            font.pixelSize: TextStyle.caption
            color: root.colors.inkSecondary
            wrapMode: Text.WordWrap
        }
    }
    Row {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Text {
            visible: root.value !== ""
            text: root.value
            font.pixelSize: TextStyle.body
            color: root.colors.inkSecondary
        }
        SymbolImage {
            visible: root.chevron
            name: "chevron.right"
            size: TextStyle.footnote
            color: root.colors.inkTertiary
        }
    }
    RowSeparator {
        visible: root.separator
        colors: root.colors
    }
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: root.tappable && root.enabled
        onClicked: root.clicked()
    }
}
