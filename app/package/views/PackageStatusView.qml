pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC
import Quendal

// Where the language package of the learning language stands, in one of four styles: "row" (a
// list row with a small button at its end, the setup screen's), "banner" (a card with a
// full-width button), "gate" (the centred explanation of a screen that cannot open yet, without
// an action of its own) and "inline" (symbol, texts and a small button inside another screen).
// Draws nothing without a readiness; the banner draws nothing while ready or unknown, the inline
// style nothing while ready. Give it its width; its height follows the content.
//
//   PackageStatusView { width: parent.width; readiness: app.readiness; style: "banner" }
Item {
    id: root

    // The status's text with the download's progress under it, as both styles show them.
    component StatusDetail: Column {
        id: detail

        required property PackageStatusModel status
        property color textColor
        property ThemePalette colors: Theme.colors

        spacing: 4

        Text {
            objectName: "package.text"
            width: parent.width
            text: detail.status.text
            font.pixelSize: TextStyle.caption
            color: detail.textColor
            wrapMode: Text.Wrap
        }
        Item {
            width: parent.width
            height: 8
            visible: detail.status.showsProgress
            ProgressBar {
                objectName: "package.progress"
                y: 2
                width: parent.width
                height: 6
                value: detail.status.progress
                tint: detail.colors.accent
                colors: detail.colors
            }
        }
    }

    property Readiness readiness: null
    property string style: "row"
    property ThemePalette colors: Theme.colors
    readonly property PackageStatusModel model: statusModel

    visible: statusModel.drawn
    implicitWidth: 320
    implicitHeight: statusModel.drawn && body.item ? body.implicitHeight : 0

    PackageStatusModel {
        id: statusModel
        readiness: root.readiness
        style: root.style
    }

    BoundLoader {
        id: body
        width: root.width
        active: statusModel.drawn
        sourceComponent: root.style === "banner" ? bannerStyle
                       : root.style === "gate" ? gateStyle
                       : root.style === "inline" ? inlineStyle : rowStyle
    }

    Component {
        id: rowStyle
        Item {
            objectName: statusModel.identifier
            width: body.width
            implicitHeight: Math.max(rowSymbol.implicitHeight + 2, rowTexts.implicitHeight, rowTrailing.implicitHeight)
            Accessible.role: Accessible.Grouping
            Accessible.name: statusModel.title

            SymbolImage {
                id: rowSymbol
                objectName: "package.symbol"
                y: 2
                width: 24
                name: statusModel.symbol
                size: TextStyle.body
                color: root.colors.named(statusModel.symbolColor)
            }
            Column {
                id: rowTexts
                x: 36
                width: parent.width - x - (rowTrailing.width > 0 ? rowTrailing.width + 8 : 0)
                spacing: 4

                Text {
                    width: parent.width
                    text: statusModel.title
                    font.pixelSize: TextStyle.body
                    color: root.colors.ink
                    wrapMode: Text.Wrap
                }
                StatusDetail {
                    width: parent.width
                    status: statusModel
                    textColor: root.colors.named(statusModel.textColor)
                    colors: root.colors
                }
                Text {
                    objectName: "package.note"
                    width: parent.width
                    visible: statusModel.note !== ""
                    text: statusModel.note
                    font.pixelSize: TextStyle.caption
                    color: root.colors.named(statusModel.noteColor)
                    wrapMode: Text.Wrap
                }
            }
            Item {
                id: rowTrailing
                anchors.right: parent.right
                width: statusModel.showsCheckNow ? checkNow.implicitWidth : statusModel.showsAction ? rowAction.implicitWidth : 0
                implicitHeight: statusModel.showsCheckNow ? checkNow.implicitHeight : statusModel.showsAction ? rowAction.implicitHeight : 0

                PackageActionButton {
                    id: rowAction
                    visible: statusModel.showsAction
                    width: implicitWidth
                    height: implicitHeight
                    readiness: root.readiness
                    look: "compact"
                    colors: root.colors
                }
                PackageSmallButton {
                    id: checkNow
                    objectName: "settings.package.check"
                    visible: statusModel.showsCheckNow
                    text: "Check now"
                    colors: root.colors
                    onClicked: statusModel.checkNow()
                }
            }
        }
    }

    Component {
        id: bannerStyle
        Item {
            objectName: "readiness.banner"
            width: body.width
            implicitHeight: card.implicitHeight

            CardModifier {
                id: card
                objectName: statusModel.identifier
                width: parent.width
                padding: 14
                radius: 20
                colors: root.colors
                Accessible.role: Accessible.Grouping
                Accessible.name: statusModel.title

                Column {
                    width: card.width - 2 * card.padding
                    spacing: 10

                    Item {
                        width: parent.width
                        implicitHeight: Math.max(bannerSymbol.implicitHeight, bannerTexts.implicitHeight)
                        SymbolImage {
                            id: bannerSymbol
                            objectName: "package.symbol"
                            width: 28
                            anchors.verticalCenter: parent.verticalCenter
                            name: statusModel.symbol
                            size: TextStyle.title3
                            color: root.colors.named(statusModel.symbolColor)
                        }
                        Column {
                            id: bannerTexts
                            x: 40
                            width: parent.width - x - 4
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            Text {
                                width: parent.width
                                text: statusModel.title
                                font.pixelSize: TextStyle.headline
                                font.weight: Font.DemiBold
                                color: root.colors.ink
                                wrapMode: Text.Wrap
                            }
                            Text {
                                objectName: "package.text"
                                width: parent.width
                                text: statusModel.text
                                font.pixelSize: TextStyle.subheadline
                                color: root.colors.inkSecondary
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                    ProgressBar {
                        objectName: "package.progress"
                        visible: statusModel.showsProgress
                        width: parent.width
                        height: 6
                        value: statusModel.progress
                        tint: root.colors.accent
                        colors: root.colors
                    }
                    Text {
                        objectName: "package.explanation"
                        visible: statusModel.explanation !== ""
                        width: parent.width
                        text: statusModel.explanation
                        font.pixelSize: TextStyle.footnote
                        color: root.colors.inkSecondary
                        wrapMode: Text.Wrap
                    }
                    PackageActionButton {
                        width: parent.width
                        readiness: root.readiness
                        look: "prominent"
                        colors: root.colors
                    }
                }
            }
        }
    }

    Component {
        id: gateStyle
        Column {
            objectName: statusModel.identifier
            width: body.width
            spacing: 12
            Accessible.role: Accessible.Grouping

            QQC.BusyIndicator {
                objectName: "package.spinner"
                visible: statusModel.showsSpinner
                running: visible
                width: 32
                height: 32
                // The styles draw the indicator in one of these; each follows the theme.
                palette.dark: root.colors.inkSecondary
                palette.text: root.colors.inkSecondary
                palette.windowText: root.colors.inkSecondary
                palette.buttonText: root.colors.inkSecondary
                anchors.horizontalCenter: parent.horizontalCenter
            }
            ProgressBar {
                objectName: "package.progress"
                visible: statusModel.showsProgress
                width: parent.width
                height: 8
                value: statusModel.progress
                tint: root.colors.accent
                colors: root.colors
            }
            Text {
                objectName: "package.text"
                visible: text !== ""
                width: parent.width
                text: statusModel.text
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pixelSize: statusModel.showsProgress ? TextStyle.subheadline : TextStyle.body
                color: root.colors.inkSecondary
            }
            Text {
                objectName: "package.note"
                visible: text !== ""
                width: parent.width
                text: statusModel.note
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pixelSize: TextStyle.subheadline
                // The cellular note stands out; the download's notes are plain.
                font.weight: statusModel.showsProgress ? Font.Normal : Font.DemiBold
                color: root.colors.named(statusModel.noteColor)
            }
        }
    }

    Component {
        id: inlineStyle
        Item {
            objectName: statusModel.identifier
            width: body.width
            implicitHeight: Math.max(inlineSymbol.implicitHeight, inlineTexts.implicitHeight, inlineAction.implicitHeight)
            Accessible.role: Accessible.Grouping
            Accessible.name: statusModel.title

            SymbolImage {
                id: inlineSymbol
                objectName: "package.symbol"
                anchors.verticalCenter: parent.verticalCenter
                name: statusModel.symbol
                size: TextStyle.title3
                color: root.colors.named(statusModel.symbolColor)
            }
            Column {
                id: inlineTexts
                x: inlineSymbol.width + 10
                width: parent.width - x - (inlineAction.width > 0 ? inlineAction.width + 10 : 4)
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                Text {
                    width: parent.width
                    text: statusModel.title
                    font.pixelSize: TextStyle.subheadline
                    font.weight: Font.DemiBold
                    color: root.colors.ink
                    wrapMode: Text.Wrap
                }
                StatusDetail {
                    width: parent.width
                    status: statusModel
                    textColor: root.colors.inkSecondary
                    colors: root.colors
                }
            }
            PackageActionButton {
                id: inlineAction
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: implicitWidth
                height: implicitHeight
                readiness: root.readiness
                look: "compact"
                colors: root.colors
            }
        }
    }
}
