pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Quendal

// Side-by-side segments of which one is chosen: `labels` in order, `currentIndex` the chosen one
// (-1: none). A tap asks for a segment with chosen(); the owner stores the value.
Rectangle {
    id: root

    property var labels: []
    property int currentIndex: -1
    // What a screen reader calls the whole control.
    property string title
    // The segments are named <segmentName>.<index> (none when empty).
    property string segmentName: objectName
    property ThemePalette colors: Theme.colors

    signal chosen(int index)

    implicitWidth: 320
    implicitHeight: 32
    radius: 9
    color: colors.secondaryFill
    antialiasing: true
    Accessible.role: Accessible.PageTabList
    Accessible.name: title

    Row {
        anchors.fill: parent
        anchors.margins: 2

        Repeater {
            model: root.labels
            T.AbstractButton {
                id: segment
                required property int index
                required property string modelData
                readonly property bool selected: root.currentIndex === index
                objectName: root.segmentName !== "" ? root.segmentName + "." + index : ""
                width: (root.width - 4) / Math.max(1, root.labels.length)
                height: root.height - 4
                text: modelData
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData
                Accessible.checkable: true
                Accessible.checked: selected

                background: Rectangle {
                    radius: 7
                    antialiasing: true
                    // Lifted off the fill: white in light, a lighter grey in dark.
                    color: segment.selected ? (root.colors.dark ? root.colors.border : root.colors.card) : "transparent"
                }
                contentItem: Text {
                    text: segment.text
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    font.pixelSize: TextStyle.footnote
                    font.weight: segment.selected ? Font.DemiBold : Font.Normal
                    color: root.colors.ink
                }
                onClicked: root.chosen(index)
            }
        }
    }
}
