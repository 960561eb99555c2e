pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A card of the Speak tab's start page: a symbol, a title and a one-line detail on the card colour.
CardPressStyle {
    id: card

    property string title
    property string detail
    property string systemImage

    cornerRadius: 20
    Accessible.name: title + (detail !== "" ? ", " + detail : "")

    contentItem: Rectangle {
        implicitHeight: Math.max(72, texts.implicitHeight + 28)
        radius: card.cornerRadius
        color: card.colors.card
        antialiasing: true

        SymbolImage {
            id: symbol
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            name: card.systemImage
            size: TextStyle.title2
            color: card.colors.accent
        }
        Column {
            id: texts
            anchors.left: symbol.right
            anchors.leftMargin: 14
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            Text {
                width: parent.width
                text: card.title
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                color: card.colors.ink
                wrapMode: Text.Wrap
            }
            Text {
                width: parent.width
                // Left to right as the rest of the interface, also when the detail starts with
                // a learning language's right-to-left letters.
                text: "\u200E" + card.detail
                visible: card.detail !== ""
                font.pixelSize: TextStyle.subheadline
                color: card.colors.inkSecondary
                wrapMode: Text.Wrap
            }
        }
    }
}
