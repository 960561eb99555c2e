pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The one view of an AppError: its symbol and title, its hint (not for a quiet error) and a
// button per available action, the first primary. ErrorCardModel decides what shows and what a
// tap does; this file lays it out. Give the card its width; its height follows the content.
//
//   ErrorCard {
//       width: parent.width
//       error: ErrorCenter.openErrors.check
//       compact: true
//       retry: function() { session.check() }                    // optional, else the centre's
//       extra: ["skip"]                                            // after the kind's own actions
//       actionHandler: function(action, level) { … }               // optional
//       dismissHandler: function() { ErrorCenter.clear("check") }  // optional close button
//   }
Item {
    id: card

    property var error
    property var retry: null
    property var extra: []
    property var actionHandler: null
    property var dismissHandler: null
    property bool compact: false
    // The error centre to use; the shared one when null.
    property QtObject center: null
    property ThemePalette colors: Theme.colors

    readonly property ErrorCardModel model: cardModel
    readonly property real padding: compact ? 10 : 12
    readonly property real textSize: compact ? TextStyle.footnote : TextStyle.subheadline
    readonly property color accent: colors.warning

    function tint(alpha: real): color {
        return Qt.rgba(accent.r, accent.g, accent.b, alpha)
    }

    objectName: cardModel.identifier
    visible: cardModel.hasError
    implicitWidth: 320
    implicitHeight: content.implicitHeight + 2 * padding

    Accessible.role: Accessible.Grouping
    Accessible.name: cardModel.title

    ErrorCardModel {
        id: cardModel
        error: card.error
        compact: card.compact
        extra: card.extra
        center: card.center
        ownRetry: typeof card.retry === "function"
        handlesActions: typeof card.actionHandler === "function"
        dismissible: typeof card.dismissHandler === "function"
        onRetryRequested: card.retry()
        onActionRequested: (action, level) => card.actionHandler(action, level)
        onDismissRequested: card.dismissHandler()
    }

    // Card colour, the accent at 13 % over it, and a 1-point accent outline at 35 % inside the edge.
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: card.colors.card
        antialiasing: true
    }
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: card.tint(0.13)
        antialiasing: true
    }
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.width: 1
        border.color: card.tint(0.35)
        antialiasing: true
    }

    Column {
        id: content
        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        spacing: card.compact ? 6 : 8

        Item {
            id: header
            width: parent.width
            implicitHeight: Math.max(symbol.implicitHeight, title.implicitHeight, closeSlot.visible ? closeSlot.height : 0)

            SymbolImage {
                id: symbol
                name: cardModel.systemImage
                size: card.textSize
                color: card.accent
                font.weight: Font.DemiBold
                topPadding: 1
            }
            Text {
                id: title
                objectName: "error.title"
                x: symbol.width + 8
                width: header.width - x - (closeSlot.visible ? closeSlot.width + 8 : 0)
                text: cardModel.title
                color: card.colors.ink
                font.pixelSize: card.textSize
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
            }
            // Takes 32 × 32 in the row; the 44 × 44 tap frame reaches 12 points above and past it.
            Item {
                id: closeSlot
                visible: cardModel.showsClose
                width: 32
                height: 32
                anchors.right: parent.right

                Item {
                    id: closeFrame
                    objectName: cardModel.closeIdentifier
                    y: -12
                    width: 44
                    height: 44
                    Accessible.role: Accessible.Button
                    Accessible.name: cardModel.closeLabel
                    Accessible.onPressAction: cardModel.dismiss()

                    MouseArea {
                        anchors.fill: parent
                        onClicked: cardModel.dismiss()
                    }
                    IconButtonStyle {
                        anchors.centerIn: parent
                        size: 30
                        systemImage: "xmark"
                        Accessible.ignored: true
                        onClicked: cardModel.dismiss()
                    }
                }
            }
        }

        Text {
            id: hint
            objectName: "error.hint"
            visible: cardModel.hint !== ""
            width: parent.width
            text: cardModel.hint
            color: card.colors.inkSecondary
            font.pixelSize: card.textSize
            wrapMode: Text.Wrap
        }

        // One row while the buttons fit side by side, otherwise one column.
        Grid {
            id: buttons
            objectName: "error.buttons"
            readonly property int count: cardModel.buttons.count
            readonly property real rowWidth: {
                let width = 0
                for (let i = 0; i < children.length; ++i) {
                    const child = children[i]
                    if (child.cardButton && child.visible)
                        width += child.implicitWidth + (width > 0 ? columnSpacing : 0)
                }
                return width
            }
            readonly property bool fitsInRow: rowWidth <= content.width

            visible: count > 0
            columns: fitsInRow ? Math.max(1, count) : 1
            columnSpacing: 10
            rowSpacing: 8
            verticalItemAlignment: Grid.AlignVCenter

            // Both repeaters follow the button rows; each shows the rows of its style (the
            // primary one can only be the first), so the grid keeps the rows' order.
            Repeater {
                model: cardModel.buttons
                delegate: PrimaryButtonStyle {
                    id: primaryButton
                    required property int index
                    required property bool primary
                    required property string identifier
                    required property string label
                    readonly property bool cardButton: true

                    visible: primary
                    objectName: primary ? identifier : ""
                    compact: true
                    text: label
                    width: Math.min(implicitWidth, content.width)
                    contentItem: CardButtonLabel {
                        text: primaryButton.text
                        color: "white"
                        font: primaryButton.font
                    }
                    Accessible.name: text
                    onClicked: cardModel.trigger(index)
                }
            }
            Repeater {
                model: cardModel.buttons
                delegate: SecondaryButtonStyle {
                    id: secondaryButton
                    required property int index
                    required property bool primary
                    required property string identifier
                    required property string label
                    required systemImage
                    readonly property bool cardButton: true

                    visible: !primary
                    objectName: primary ? "" : identifier
                    compact: true
                    text: label
                    width: Math.min(implicitWidth, content.width)
                    contentItem: CardButtonLabel {
                        text: secondaryButton.text
                        systemImage: secondaryButton.systemImage
                        color: card.colors.ink
                        font: secondaryButton.font
                    }
                    Accessible.name: text
                    onClicked: cardModel.trigger(index)
                }
            }
        }
    }

    // A button's label: an optional symbol, then the text on at most two lines.
    component CardButtonLabel: Item {
        id: label

        property string text
        property string systemImage
        property color color
        property font font

        readonly property real symbolSpace: symbolItem.visible ? symbolItem.implicitWidth + 8 : 0

        implicitWidth: symbolSpace + Math.ceil(textItem.implicitWidth)
        implicitHeight: Math.max(symbolItem.visible ? symbolItem.implicitHeight : 0, textItem.height)

        Row {
            anchors.centerIn: parent
            spacing: symbolItem.visible ? 8 : 0

            SymbolImage {
                id: symbolItem
                name: label.systemImage
                size: label.font.pixelSize
                color: label.color
                font.weight: label.font.weight
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                id: textItem
                width: Math.min(Math.ceil(implicitWidth), label.width - label.symbolSpace)
                text: label.text
                color: label.color
                font: label.font
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
