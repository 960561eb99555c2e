pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The verdict of one take: the gate's message with a green check or an orange warning, and under
// an accepted take the gate's soft warnings.
//
//   QualityBanner { quality: "ok"; measurement: ({ startsAbruptly: true }) }
Rectangle {
    id: root

    // The verdict's case name.
    property string quality: "ok"
    // The take's measurement by field name; empty for none.
    property var measurement: ({})
    property ThemePalette colors: Theme.colors
    readonly property QualityBannerModel model: banner

    implicitWidth: 358
    implicitHeight: content.implicitHeight + 24
    radius: 12
    antialiasing: true
    color: MicPalette.tertiaryFill(colors.dark)

    QualityBannerModel {
        id: banner
        quality: root.quality
        measurement: root.measurement
    }

    Row {
        id: content
        x: 12
        y: 12
        width: root.width - 24
        spacing: 10

        SymbolImage {
            id: icon
            objectName: "quality.icon"
            name: banner.symbol
            size: TextStyle.title3
            color: root.colors[banner.tone]
        }
        Column {
            width: content.width - icon.width - content.spacing
            spacing: 4

            Text {
                objectName: "quality.message"
                width: parent.width
                text: banner.message
                font.pixelSize: TextStyle.subheadline
                font.weight: Font.Medium
                color: root.colors.ink
                wrapMode: Text.WordWrap
            }
            Repeater {
                model: banner.warnings
                Text {
                    required property string message
                    objectName: "quality.warning"
                    width: parent.width
                    text: message
                    font.pixelSize: TextStyle.caption
                    color: root.colors.inkSecondary
                    wrapMode: Text.WordWrap
                }
            }
        }
    }
}
