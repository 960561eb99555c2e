pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A planned language's card in the chooser: its picture with less colour, its own name and its
// name for the learner, and a badge that reads "Noted" once the learner has wished for it.
CardPressStyle {
    id: card

    required property string code
    required property string name
    required property string detail
    required property string picture
    required property bool wished
    required property string badge

    objectName: "soon." + code
    cornerRadius: 20
    implicitWidth: 320
    Accessible.name: name + ", " + detail + ", " + badge

    contentItem: Rectangle {
        implicitHeight: 110 + Math.max(texts.implicitHeight, pill.height) + 24
        radius: card.cornerRadius
        color: card.colors.card
        antialiasing: true

        CardPicture {
            id: image
            width: parent.width
            height: 110
            source: card.picture
            radius: card.cornerRadius
            saturation: 0.5
            opacity: 0.8
        }
        Column {
            id: texts
            anchors.left: parent.left
            anchors.right: pill.left
            anchors.leftMargin: 12
            anchors.rightMargin: 10
            anchors.verticalCenter: pill.verticalCenter
            spacing: 3

            Text {
                width: parent.width
                text: card.name
                // Names in right-to-left scripts start at the leading edge like the rest.
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                color: card.colors.ink
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: card.detail
                font.pixelSize: TextStyle.caption
                color: card.colors.inkSecondary
                elide: Text.ElideRight
            }
        }
        Rectangle {
            id: pill
            objectName: "soon." + card.code + ".badge"
            readonly property string text: label.text
            anchors.right: parent.right
            anchors.rightMargin: 12
            y: image.height + 12 + Math.max(0, (texts.implicitHeight - height) / 2)
            width: label.implicitWidth + 18
            height: label.implicitHeight + 8
            radius: height / 2
            antialiasing: true
            color: card.wished ? card.colors.accent
                               : Qt.rgba(card.colors.gold.r, card.colors.gold.g, card.colors.gold.b, 0.9)

            Text {
                id: label
                anchors.centerIn: parent
                text: card.badge
                font.pixelSize: TextStyle.caption
                font.weight: Font.Bold
                color: card.wished ? "white" : card.colors.ink
            }
        }
    }
}
