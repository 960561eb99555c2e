pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The learning-language chooser: a picture card per learning language and, under "Coming soon",
// a card per planned language the learner can mark as wished. On the welcome page it adds a
// header, a privacy line and a bottom bar with Continue; in a settings sheet a choice closes it.
//
//   LanguageChoiceView { mode: LanguageChoiceModel.Welcome; settings: env.learn.settings; onContinueRequested: … }
//   LanguageChoiceView { mode: LanguageChoiceModel.Settings; settings: …; onDismiss: sheet.close() }
Rectangle {
    id: root

    // A LanguageChoiceModel mode.
    property int mode: LanguageChoiceModel.Settings
    // The settings store the choice is written to.
    required property QtObject settings
    property ThemePalette colors: Theme.colors
    readonly property LanguageChoiceModel model: choice
    readonly property string title: choice.title

    // Welcome mode: Continue was pressed.
    signal continueRequested()
    // Settings mode: a language was chosen, the sheet is to close.
    signal dismiss()

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    LanguageChoiceModel {
        id: choice
        mode: root.mode
        settings: root.settings
        onDismissRequested: root.dismiss()
    }

    // The inline navigation title of the sheet.
    Item {
        id: titleBar
        width: root.width
        height: choice.welcome ? 0 : 44
        visible: !choice.welcome

        Text {
            anchors.centerIn: parent
            text: choice.title
            font.pixelSize: TextStyle.headline
            font.weight: Font.DemiBold
            color: root.colors.ink
            Accessible.role: Accessible.Heading
        }
    }

    Flickable {
        id: flick
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomBar.visible ? bottomBar.top : parent.bottom
        contentHeight: page.implicitHeight + 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: page
            x: 20
            y: 12
            width: flick.width - 40
            spacing: 16

            // Welcome header.
            Column {
                visible: choice.welcome
                width: page.width
                spacing: 16
                topPadding: 8

                Row {
                    spacing: 12
                    Accessible.role: Accessible.StaticText
                    Accessible.name: "Quendal"

                    Item {
                        width: 46
                        height: 46
                        anchors.verticalCenter: parent.verticalCenter

                        Rectangle {
                            anchors.fill: parent
                            anchors.topMargin: 2
                            anchors.bottomMargin: -2
                            radius: 11
                            color: Qt.rgba(0, 0, 0, 0.12)
                            antialiasing: true
                        }
                        CardPicture {
                            anchors.fill: parent
                            source: "qrc:/resources/AppIcon-Preview.png"
                            radius: 11
                            bottomRadius: 11
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: 11
                            color: "transparent"
                            border.width: 1.5
                            border.color: Qt.rgba(1, 1, 1, 0.8)
                            antialiasing: true
                        }
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Quendal"
                        font.pixelSize: TextStyle.title2
                        font.weight: Font.Bold
                        color: root.colors.ink
                        Accessible.ignored: true
                    }
                }
                Text {
                    width: page.width
                    text: "Which language will you speak next?"
                    font.pixelSize: TextStyle.title
                    font.weight: Font.Bold
                    color: root.colors.ink
                    wrapMode: Text.WordWrap
                    Accessible.role: Accessible.Heading
                }
                Text {
                    width: page.width
                    text: "Pick one to start. Every language has its own level, progress and race points – you can add more later."
                    font.pixelSize: TextStyle.subheadline
                    color: root.colors.inkSecondary
                    wrapMode: Text.WordWrap
                }
            }

            LanguageCardGrid {
                width: page.width
                model: choice.ready
                delegate: LanguageReadyCard {
                    onClicked: choice.choose(code)
                }
            }

            SectionTitle {
                width: page.width
                title: "Coming soon"
                detail: "Tap to be told when a language is ready."
            }

            LanguageCardGrid {
                width: page.width
                model: choice.comingSoon
                delegate: LanguageSoonCard {
                    onClicked: choice.toggleWish(code)
                }
            }

            Row {
                visible: choice.welcome
                topPadding: 4
                width: page.width
                spacing: 6
                Accessible.role: Accessible.StaticText
                Accessible.name: privacy.text

                SymbolImage {
                    name: "lock.shield"
                    size: TextStyle.footnote
                    color: root.colors.inkSecondary
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    id: privacy
                    width: page.width - 24
                    text: "Everything stays on your device. No account, no subscription."
                    font.pixelSize: TextStyle.footnote
                    color: root.colors.inkSecondary
                    wrapMode: Text.WordWrap
                    Accessible.ignored: true
                }
            }
        }
    }

    // Welcome mode: the bar with Continue, over the bottom edge.
    Rectangle {
        id: bottomBar
        objectName: "welcome.next"
        visible: choice.welcome
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: next.implicitHeight + 8 + 8
        color: Qt.rgba(root.colors.background.r, root.colors.background.g, root.colors.background.b, 0.92)

        PrimaryButtonStyle {
            id: next
            objectName: "welcome.next.button"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 8
            text: choice.continueText
            enabled: choice.canContinue
            onClicked: root.continueRequested()
        }
    }
}
