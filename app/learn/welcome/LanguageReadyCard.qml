pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A learning language's card in the chooser: its picture, its own name and its name for the
// learner, what it offers, and a check circle; the selected card has an accent outline.
CardPressStyle {
    id: card

    required property string code
    required property string name
    required property string detail
    required property string offer
    required property string promise
    required property string picture
    required property bool selected

    objectName: "learn." + code
    cornerRadius: 20
    implicitWidth: 320
    Accessible.name: name + (detail !== "" ? ", " + detail : "")
    Accessible.checkable: true
    Accessible.checked: selected

    contentItem: Rectangle {
        implicitHeight: 150 + texts.implicitHeight + 28
        radius: card.cornerRadius
        color: card.colors.card
        antialiasing: true

        CardPicture {
            id: image
            objectName: "learn." + card.code + ".picture"
            width: parent.width
            height: 150
            source: card.picture
            radius: card.cornerRadius
        }
        Column {
            id: texts
            anchors.top: image.bottom
            anchors.left: parent.left
            anchors.right: mark.left
            anchors.margins: 14
            spacing: 3

            Text {
                id: ownName
                width: parent.width
                text: card.name
                // Names in right-to-left scripts start at the leading edge like the rest.
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: TextStyle.title3
                font.weight: Font.Bold
                color: card.colors.ink
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: card.detail
                font.pixelSize: TextStyle.footnote
                color: card.colors.inkSecondary
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                objectName: "learn." + card.code + ".offer"
                text: card.offer
                font.pixelSize: TextStyle.caption
                color: card.colors.inkTertiary
                wrapMode: Text.WordWrap
            }
            Text {
                width: parent.width
                objectName: "learn." + card.code + ".promise"
                visible: text !== ""
                text: card.promise
                font.pixelSize: TextStyle.caption
                color: card.colors.inkTertiary
                wrapMode: Text.WordWrap
            }
        }
        SymbolImage {
            id: mark
            objectName: "learn." + card.code + ".mark"
            anchors.right: parent.right
            anchors.rightMargin: 14
            // On the first text's baseline.
            y: texts.y + ownName.y + ownName.baselineOffset - baselineOffset
            name: card.selected ? "checkmark.circle.fill" : "circle"
            size: TextStyle.title2
            color: card.selected ? card.colors.accent : card.colors.inkTertiary
        }
        // The outline, inside the card's shape.
        Rectangle {
            objectName: "learn." + card.code + ".outline"
            anchors.fill: parent
            radius: card.cornerRadius
            color: "transparent"
            border.width: 3
            border.color: card.selected ? card.colors.accent : "transparent"
            antialiasing: true
        }
    }
}
