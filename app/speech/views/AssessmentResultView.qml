pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// How a spoken word or sentence went: the verdict headline, a chip per word (a tap asks the
// host to play that word of the take) and a card per sound that needs attention.
// AssessmentResultModel decides what shows; the host fills it and handles the taps.
//
//   AssessmentResultView { width: parent.width; result: practice.resultModel }
Item {
    id: root

    required property AssessmentResultModel result
    property ThemePalette colors: Theme.colors

    function verdictColor(verdict: string): color {
        return SpeechPalette.resultVerdict(verdict, root.colors.dark)
    }
    function tint(c: color, alpha: real): color {
        return Qt.rgba(c.r, c.g, c.b, alpha)
    }

    implicitWidth: 360
    implicitHeight: stack.implicitHeight

    Column {
        id: stack
        width: root.width
        spacing: 12

        Row {
            id: headline
            objectName: "result.headline"
            spacing: 10
            width: stack.width

            Accessible.role: Accessible.StaticText
            Accessible.name: root.result.title + ". " + root.result.detail

            SymbolImage {
                id: headlineSymbol
                objectName: "result.headline.symbol"
                anchors.verticalCenter: parent.verticalCenter
                name: root.result.symbol
                size: TextStyle.title2
                color: root.verdictColor(root.result.verdict)
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: headline.width - headlineSymbol.width - headline.spacing
                spacing: 2

                Text {
                    objectName: "result.headline.title"
                    width: parent.width
                    text: root.result.title
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.DemiBold
                    color: root.colors.ink
                    wrapMode: Text.Wrap
                }
                Text {
                    width: parent.width
                    text: root.result.detail
                    font.pixelSize: TextStyle.caption
                    color: root.colors.inkSecondary
                    wrapMode: Text.Wrap
                }
            }
        }

        Flow {
            objectName: "result.chips"
            visible: root.result.showsChips
            width: stack.width
            spacing: 6

            Repeater {
                model: root.result.chips
                delegate: Rectangle {
                    id: chip

                    required property string key
                    required property string word
                    required property string verdict
                    required property string symbol
                    required property string value
                    required property bool selected

                    objectName: "result.chip." + word
                    implicitWidth: chipRow.implicitWidth + 20
                    implicitHeight: chipRow.implicitHeight + 12
                    width: Math.min(implicitWidth, stack.width)
                    height: implicitHeight
                    radius: height / 2
                    antialiasing: true
                    color: root.tint(root.verdictColor(verdict), selected ? 0.40 : 0.18)

                    Accessible.role: Accessible.Button
                    Accessible.name: word
                    Accessible.description: value
                    Accessible.onPressAction: root.result.tapWord(key)

                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 4

                        SymbolImage {
                            anchors.verticalCenter: parent.verticalCenter
                            name: chip.symbol
                            size: TextStyle.caption2
                            color: root.colors.ink
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: chip.word
                            font.pixelSize: TextStyle.body
                            color: root.colors.ink
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.result.tapWord(chip.key)
                    }
                }
            }
        }

        Text {
            objectName: "result.caption"
            visible: root.result.showsCaption
            width: stack.width
            text: root.result.caption
            font.pixelSize: TextStyle.caption
            color: root.colors.inkSecondary
            wrapMode: Text.Wrap
        }

        Repeater {
            model: root.result.hints
            delegate: Rectangle {
                id: card

                required property string key
                required property string word
                required property string text
                required property bool flagged
                required property int index

                readonly property real maxTextWidth: stack.width - 24 - cardSymbol.width - 8

                objectName: "result.hint." + index
                width: cardRow.implicitWidth + 24
                height: cardRow.implicitHeight + 24
                radius: 12
                antialiasing: true
                color: flagged ? root.tint(root.colors.warning, 0.12) : root.colors.secondaryFill

                Accessible.role: Accessible.StaticText
                Accessible.name: (word !== "" ? word + ": " : "") + text

                Row {
                    id: cardRow
                    x: 12
                    y: 12
                    spacing: 8

                    SymbolImage {
                        id: cardSymbol
                        name: card.flagged ? "lightbulb.fill" : "questionmark.circle.fill"
                        size: TextStyle.subheadline
                        color: card.flagged ? root.colors.warning : root.colors.inkSecondary
                    }
                    Column {
                        spacing: 3

                        Text {
                            visible: card.word !== ""
                            width: Math.min(implicitWidth, card.maxTextWidth)
                            text: card.word
                            font.pixelSize: TextStyle.subheadline
                            font.weight: Font.DemiBold
                            color: root.colors.ink
                            wrapMode: Text.Wrap
                        }
                        Text {
                            objectName: "result.hint.text"
                            width: Math.min(implicitWidth, card.maxTextWidth)
                            text: card.text
                            font.pixelSize: TextStyle.subheadline
                            color: root.colors.ink
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }
        }
    }
}
