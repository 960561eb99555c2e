pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A large navigation card: a wide picture from the app's resources with a round symbol badge in
// its lower left corner, and under it the title, the description (wrapped over as many lines as
// it needs) and a chevron. A picture that is missing leaves the strip empty on the card colour.
// The whole rounded card is the button; the screen that uses it says where it leads.
//
//   IllustratedCard { objectName: "speak.road"; image: "road-hero.jpg"; symbol: "car.side.fill"; title: "Sound road"; detail: "…"; onClicked: … }
CardPressStyle {
    id: root

    // The picture's file name under the app's resources ("road-hero.jpg").
    property string image
    property string symbol
    property string title
    property string detail
    property real imageHeight: 150

    cornerRadius: 20
    Accessible.name: detail !== "" ? title + ", " + detail : title

    contentItem: Item {
        implicitHeight: root.imageHeight + texts.implicitHeight

        SoftShadow {
            anchors.fill: parent
            radius: root.cornerRadius
            blur: 10
            offsetY: 3
            strength: 0.06
        }
        Rectangle {
            anchors.fill: parent
            radius: root.cornerRadius
            color: root.colors.card
            antialiasing: true
        }
        CardPicture {
            id: picture
            objectName: root.objectName !== "" ? root.objectName + ".picture" : ""
            width: parent.width
            height: root.imageHeight
            radius: root.cornerRadius
            source: root.image !== "" ? "qrc:/resources/" + root.image : ""
            Accessible.ignored: true
        }
        Item {
            objectName: root.objectName !== "" ? root.objectName + ".badge" : ""
            x: 12
            y: root.imageHeight - 12 - 40
            width: 40
            height: 40
            Accessible.ignored: true

            SoftShadow {
                anchors.fill: parent
                radius: 20
                blur: 4
                offsetY: 2
                strength: 0.25
            }
            Rectangle {
                anchors.fill: parent
                radius: 20
                color: root.colors.accentFill
                border.width: 2
                border.color: "white"
                antialiasing: true
            }
            SymbolImage {
                anchors.centerIn: parent
                name: root.symbol
                size: 18
                font.weight: Font.Bold
                color: "white"
            }
        }
        Item {
            id: texts
            anchors.top: picture.bottom
            width: parent.width
            implicitHeight: words.implicitHeight + 28

            Column {
                id: words
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 28 - chevron.width - 12
                spacing: 3
                Text {
                    width: parent.width
                    text: root.title
                    wrapMode: Text.WordWrap
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.DemiBold
                    color: root.colors.ink
                }
                Text {
                    width: parent.width
                    text: root.detail
                    wrapMode: Text.WordWrap
                    font.pixelSize: TextStyle.subheadline
                    color: root.colors.inkSecondary
                }
            }
            SymbolImage {
                id: chevron
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.right"
                size: TextStyle.subheadline
                font.weight: Font.Bold
                color: root.colors.inkTertiary
            }
        }
        // The hairline inside the card's edge.
        Rectangle {
            anchors.fill: parent
            radius: root.cornerRadius
            color: "transparent"
            border.width: 0.5
            border.color: Qt.rgba(root.colors.border.r, root.colors.border.g, root.colors.border.b, 0.6)
            antialiasing: true
        }
    }
}
