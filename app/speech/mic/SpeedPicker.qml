pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Quendal

// The playback speed, as three segments stored at once in the shared setting "playbackRate".
// A stored speed that is none of the three selects no segment.
Rectangle {
    id: root

    property ThemePalette colors: Theme.colors
    readonly property SpeedPickerModel model: picker
    readonly property string title: qsTr("Speed")

    implicitWidth: 358
    implicitHeight: 36
    radius: 9
    color: colors.secondaryFill
    antialiasing: true

    Accessible.role: Accessible.PageTabList
    Accessible.name: qsTr("Playback speed for you and the reference")

    SpeedPickerModel { id: picker }

    Row {
        anchors.fill: parent
        anchors.margins: 2

        Repeater {
            model: picker.labels
            T.AbstractButton {
                id: segment
                required property int index
                required property string modelData
                readonly property bool selected: picker.selectedIndex === index
                objectName: "speed." + index
                width: (root.width - 4) / 3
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
                    font.pixelSize: TextStyle.footnote
                    font.weight: segment.selected ? Font.DemiBold : Font.Normal
                    color: root.colors.ink
                }
                onClicked: picker.choose(index)
            }
        }
    }
}
