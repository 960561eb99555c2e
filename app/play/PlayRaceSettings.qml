pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC
import Quendal

// The Play tab's race settings: the flag (the device region's or neutral), hiding other players'
// horns and emojis, deleting the race points (after a confirmation the tab asks for; a spinner
// while it runs), and the server they race on.
//
//   PlayRaceSettings { width: parent.width; model: tab }
Column {
    id: root

    required property PlayTabModel model
    property ThemePalette colors: Theme.colors

    spacing: 12

    SectionTitle {
        width: parent.width
        title: qsTr("Race settings")
        detail: qsTr("No names anywhere: only your flag and a number.")
    }
    CardModifier {
        id: box
        width: parent.width
        padding: 0
        radius: 20

        Column {
            width: box.width

            MenuPickerRow {
                objectName: "play.flag"
                title: qsTr("Flag")
                labels: root.model.countryLabels
                values: root.model.countryValues
                value: root.model.country
                onChosen: value => root.model.country = value
            }
            SettingsToggleRow {
                objectName: "play.hideReactions"
                title: qsTr("Hide others' horns and emojis")
                checked: root.model.hideReactions
                onToggled: on => root.model.hideReactions = on
            }
            ListRow {
                id: reset
                objectName: "play.reset"
                title: qsTr("Delete race points")
                tappable: true
                destructive: true
                separator: false
                enabled: !root.model.resetting
                onClicked: root.model.confirmReset = true

                QQC.BusyIndicator {
                    objectName: "play.reset.busy"
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: 24
                    height: 24
                    visible: root.model.resetting
                    running: visible
                }
            }
        }
    }
    Text {
        objectName: "play.server"
        width: parent.width
        wrapMode: Text.WrapAnywhere
        text: root.model.serverLine
        textFormat: Text.PlainText
        font.pixelSize: TextStyle.caption2
        color: root.colors.inkTertiary
    }
}
