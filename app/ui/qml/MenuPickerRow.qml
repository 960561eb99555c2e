pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A row of a settings list that picks one of a few values: the chosen option's label at its
// trailing edge; a tap opens the options right under the row, a check mark on the chosen one,
// and a tap on an option picks it (chosen()) and closes them. A value that is none of the
// options shows no label and no check mark.
Column {
    id: root

    property string symbol
    property string title
    property string detail
    // The options' labels and their values, in the same order.
    property var labels: []
    property var values: []
    property var value
    property bool separator: true
    property bool expanded: false
    property ThemePalette colors: Theme.colors
    readonly property int currentIndex: values.indexOf(value)

    signal chosen(var value)

    width: parent ? parent.width : 320

    Item {
        width: root.width
        implicitHeight: head.implicitHeight
        height: implicitHeight

        ListRow {
            id: head
            objectName: root.objectName !== "" ? root.objectName + ".row" : ""
            anchors.fill: parent
            // Room for the chevrons after the value.
            anchors.rightMargin: 14
            symbol: root.symbol
            title: root.title
            detail: root.detail
            value: root.currentIndex >= 0 ? root.labels[root.currentIndex] : ""
            tappable: true
            separator: root.separator || root.expanded
            onClicked: root.expanded = !root.expanded
        }
        SymbolImage {
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.up.chevron.down"
            size: TextStyle.caption2
            color: root.colors.inkTertiary
        }
    }
    Repeater {
        model: root.expanded ? root.labels : []
        Item {
            id: option
            required property int index
            required property string modelData
            x: 28
            width: root.width - 28
            height: optionRow.implicitHeight

            ListRow {
                id: optionRow
                objectName: root.objectName !== "" ? root.objectName + ".option." + option.index : ""
                anchors.fill: parent
                title: option.modelData
                tappable: true
                separator: option.index < root.labels.length - 1 || root.separator
                onClicked: {
                    // Closing destroys this row: everything it needs is read first.
                    const picker = root
                    const picked = picker.values[option.index]
                    picker.expanded = false
                    picker.chosen(picked)
                }
            }
            SymbolImage {
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                visible: option.index === root.currentIndex
                name: "checkmark"
                size: TextStyle.body
                color: root.colors.accent
            }
        }
    }
}
