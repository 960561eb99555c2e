pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The note of a level with too little content for a race: "OK" only closes it.
//
//   RaceNoContentAlert { anchors.fill: parent; shown: setup.noContent; onClosed: setup.noContent = false }
Rectangle {
    id: root

    property bool shown: false
    property ThemePalette colors: Theme.colors

    signal closed()

    objectName: "race.noContent"
    visible: shown
    color: Qt.rgba(0, 0, 0, 0.4)

    MouseArea { anchors.fill: parent }
    CardModifier {
        anchors.centerIn: parent
        width: Math.min(parent.width - 64, 320)
        padding: 20

        Column {
            width: parent.width
            spacing: 16
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTr("Not enough content for this level yet")
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                color: root.colors.ink
            }
            PrimaryButtonStyle {
                objectName: "race.noContent.ok"
                width: parent.width
                text: qsTr("OK")
                onClicked: root.closed()
            }
        }
    }
}
