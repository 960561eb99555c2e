pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// An entry of the Play tab: the symbol on a tile of `tint`, the title with an optional badge,
// the detail under it, and a chevron; the whole card is tapped.
//
//   PlayCard { objectName: "play.games"; symbol: "gamecontroller.fill"; tint: colors.warning; title: qsTr("Five games"); detail: …; onClicked: … }
//   (the badge is named "<objectName>.badge")
CardPressStyle {
    id: root

    property string symbol
    property color tint
    property string title
    property string detail
    property string badge

    cornerRadius: 20
    Accessible.name: title

    contentItem: CardModifier {
        padding: 14
        radius: 20

        Row {
            width: parent.width
            spacing: 14

            Rectangle {
                width: 52
                height: 52
                radius: 12
                color: root.tint
                anchors.verticalCenter: parent.verticalCenter
                SymbolImage {
                    anchors.centerIn: parent
                    name: root.symbol
                    size: 22
                    font.weight: Font.Bold
                    color: "white"
                }
            }
            Column {
                width: parent.width - 52 - 14 - chevron.width - 18
                spacing: 3
                anchors.verticalCenter: parent.verticalCenter

                Row {
                    width: parent.width
                    spacing: 8
                    Text {
                        width: Math.min(implicitWidth, parent.width - (badgeTile.visible ? badgeTile.width + 8 : 0))
                        text: root.title
                        // A long title takes a second line on a narrow phone rather than lose its end.
                        wrapMode: Text.WordWrap
                        font.pixelSize: TextStyle.headline
                        font.weight: Font.DemiBold
                        color: root.colors.ink
                    }
                    Rectangle {
                        id: badgeTile
                        objectName: root.objectName !== "" ? root.objectName + ".badge" : ""
                        visible: root.badge !== ""
                        width: badgeText.implicitWidth + 14
                        height: badgeText.implicitHeight + 6
                        radius: height / 2
                        color: Qt.rgba(root.colors.gold.r, root.colors.gold.g, root.colors.gold.b, 0.9)
                        Text {
                            id: badgeText
                            anchors.centerIn: parent
                            text: root.badge
                            font.pixelSize: TextStyle.caption2
                            font.weight: Font.Bold
                            color: root.colors.ink
                        }
                    }
                }
                Text {
                    width: parent.width
                    text: root.detail
                    wrapMode: Text.WordWrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    font.pixelSize: TextStyle.footnote
                    color: root.colors.inkSecondary
                }
            }
            SymbolImage {
                id: chevron
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.right"
                size: TextStyle.body
                color: root.colors.inkTertiary
            }
        }
    }
}
