pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The six regions of the world map in a row, each a round picture with a progress ring, its name
// and a figure: the share of its world learned, or for the night village the streak. A region the
// learner has not started is shown with paler colours.
//
//   RegionProgressRow { share: { "forest": 0.378 }; streak: 5 }
Item {
    id: root

    property var share: ({})
    property int streak: 0
    property ThemePalette colors: Theme.colors
    readonly property RegionProgressModel model: regions

    implicitWidth: 358
    implicitHeight: row.implicitHeight + 12

    RegionProgressModel {
        id: regions
        share: root.share
        streak: root.streak
    }

    Row {
        id: row
        y: 6
        width: root.width

        Repeater {
            model: regions.rows
            delegate: Column {
                id: item
                required property string kind
                required property string name
                required property bool night
                required property real value
                required property bool active
                required property string figure
                required property string accessibleLabel
                objectName: "region." + kind
                width: row.width / 6
                spacing: 5
                Accessible.role: Accessible.StaticText
                Accessible.name: accessibleLabel

                Item {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 52
                    height: 52
                    WorldMapPicture {
                        objectName: "region.picture"
                        x: 3
                        y: 3
                        width: 46
                        height: 46
                        region: item.kind
                        ratio: 1
                        circular: true
                        saturation: item.active ? 1 : regions.inactiveSaturation
                        fallbackColor: root.colors.secondaryFill
                    }
                    Canvas {
                        id: ring
                        anchors.centerIn: parent
                        width: 46
                        height: 46
                        readonly property color track: root.colors.secondaryFill
                        readonly property color tint: item.night ? root.colors.gold : root.colors.accent
                        onTrackChanged: requestPaint()
                        onTintChanged: requestPaint()
                        Connections {
                            target: item
                            function onValueChanged() { ring.requestPaint() }
                            function onActiveChanged() { ring.requestPaint() }
                        }
                        onPaint: {
                            const ctx = getContext("2d")
                            ctx.reset()
                            const r = width / 2 - 1.5
                            ctx.lineWidth = 3
                            ctx.strokeStyle = track
                            ctx.beginPath()
                            ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI)
                            ctx.stroke()
                            if (item.night && !item.active)
                                return
                            ctx.strokeStyle = tint
                            ctx.lineCap = "round"
                            ctx.beginPath()
                            ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * item.value)
                            ctx.stroke()
                        }
                    }
                }
                Text {
                    id: nameText
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: item.name
                    maximumLineCount: 1
                    // Shrinks to at most 70 % to stay on one line. Rounded down here: a pixel size
                    // is whole, and compiled and interpreted QML convert a fraction differently.
                    font.pixelSize: Math.floor(Math.max(TextStyle.caption2 * 0.7,
                                                        Math.min(TextStyle.caption2, TextStyle.caption2 * width / Math.max(1, nameMetrics.advanceWidth))))
                    font.weight: Font.DemiBold
                    color: root.colors.ink
                    TextMetrics {
                        id: nameMetrics
                        font.pixelSize: TextStyle.caption2
                        font.weight: Font.DemiBold
                        font.family: nameText.font.family
                        text: item.name
                    }
                }
                Row {
                    objectName: "region.figure"
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 2
                    readonly property color tint: item.active ? (item.night ? root.colors.gold : root.colors.accent)
                                                              : root.colors.inkTertiary
                    SymbolImage {
                        visible: item.night
                        name: "flame.fill"
                        size: 9
                        color: parent.tint
                    }
                    Text {
                        text: item.figure
                        font.pixelSize: 9
                        font.weight: Font.Bold
                        color: parent.tint
                    }
                }
            }
        }
    }
}
