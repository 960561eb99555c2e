pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// "Spelling": the learner picks a spelling table, types a name and hears it spelled letter by
// letter ("M wie Martha"), browses the table's letters and taps one to hear it alone, and opens
// the practice, where they spell aloud and are checked. SpellingPageModel decides; this file lays
// out the word card, the table card, the practice link and the letter grid. Pushed by the Speak
// tab inside its navigation, which it pushes the practice onto.
//
//   stack.push(spellingPage, { env: stores.freeSpeech })
Rectangle {
    id: root
    objectName: "spelling"

    required property FreeSpeechEnvironment env
    property NavigationStack stack
    property ThemePalette colors: Theme.colors
    readonly property SpellingPageModel model: page
    readonly property string title: qsTr("Spelling")
    // The practice while it is pushed.
    property Item practice

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    function openPractice() {
        if (root.practice || !root.stack)
            return
        root.practice = root.stack.push(practicePage, { env: root.env, kind: page.kind, word: page.text })
    }

    SpellingPageModel {
        id: page
        env: root.env
        onPracticeOpenChanged: if (practiceOpen) root.openPractice()
        // The alphabet scrolls along: the cell said now is centred.
        onScrollTargetChanged: {
            const cell = page.scrollTarget >= 0 ? grid.itemAt(page.scrollTarget) : null
            if (!cell)
                return
            const centre = cell.mapToItem(scroll.contentItem, 0, cell.height / 2).y
            const top = Math.max(0, Math.min(centre - scroll.height / 2, scroll.contentHeight - scroll.height))
            scrollAnimation.to = top
            scrollAnimation.restart()
        }
    }
    // The launch flag: the practice over the page once the page is on its stack.
    onStackChanged: if (page.practiceOpen) launch.start()
    Timer {
        id: launch
        interval: 0
        onTriggered: root.openPractice()
    }
    onVisibleChanged: if (!visible) page.disappear()
    Component.onDestruction: page.disappear()

    Component {
        id: practicePage
        SpellingPracticeView {
            // Back from the practice: the page shows again, silent.
            Component.onDestruction: {
                root.practice = null
                page.practiceOpen = false
            }
        }
    }

    NumberAnimation {
        id: scrollAnimation
        target: scroll
        property: "contentY"
        duration: 300
        easing.type: Easing.InOutQuad
    }

    ColumnScroll {
        id: scroll
        objectName: "spelling.scroll"
        anchors.fill: parent
        sideInset: 20
        topInset: 4
        bottomInset: 32
        maxWidth: 640
        spacing: 20
        onMovementStarted: field.focus = false

        // ---- The word card
        CardModifier {
            width: scroll.columnWidth
            padding: 16
            radius: 20
            Column {
                width: parent.width
                spacing: 12
                Rectangle {
                    width: parent.width
                    height: Math.max(field.implicitHeight, 24) + 24
                    radius: 14
                    color: root.colors.secondaryFill
                    SymbolImage {
                        id: abc
                        x: 14
                        anchors.verticalCenter: parent.verticalCenter
                        name: "textformat.abc"
                        color: root.colors.inkTertiary
                    }
                    TextInput {
                        id: field
                        objectName: "spell.text"
                        anchors.left: abc.right
                        anchors.leftMargin: 10
                        anchors.right: clear.visible ? clear.left : parent.right
                        anchors.rightMargin: clear.visible ? 10 : 14
                        anchors.verticalCenter: parent.verticalCenter
                        text: page.text
                        font.pixelSize: TextStyle.title3
                        color: root.colors.ink
                        selectionColor: root.colors.accentSoft
                        clip: true
                        inputMethodHints: Qt.ImhNoPredictiveText
                        onTextEdited: page.text = text
                        onAccepted: {
                            field.focus = false
                            page.togglePlaying()
                        }
                        Text {
                            visible: field.text === ""
                            text: qsTr("Name or word")
                            font: field.font
                            color: root.colors.inkTertiary
                        }
                    }
                    SymbolImage {
                        id: clear
                        objectName: "spell.clear"
                        visible: page.text !== ""
                        anchors.right: parent.right
                        anchors.rightMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        name: "xmark.circle.fill"
                        color: root.colors.inkTertiary
                        Accessible.role: Accessible.Button
                        Accessible.name: qsTr("Clear")
                        MouseArea {
                            anchors.fill: parent
                            anchors.margins: -8
                            onClicked: {
                                page.text = ""
                                page.stopPlaying()
                            }
                        }
                    }
                }
                PrimaryButtonStyle {
                    objectName: "spell.play"
                    width: parent.width
                    systemImage: page.playSymbol
                    text: page.playTitle
                    onClicked: {
                        field.focus = false
                        page.togglePlaying()
                    }
                }
                FlowLayout {
                    objectName: "spell.chips"
                    visible: page.chips.length > 0
                    width: parent.width
                    spacing: 6
                    Repeater {
                        model: page.chips
                        delegate: Rectangle {
                            id: chip
                            required property var modelData
                            required property int index
                            objectName: "spell.chip." + index
                            implicitWidth: chipRow.implicitWidth + 20
                            implicitHeight: chipRow.implicitHeight + 14
                            radius: height / 2
                            antialiasing: true
                            color: modelData.highlighted ? root.colors.accentSoft : root.colors.secondaryFill
                            border.width: modelData.highlighted ? 2 : 0
                            border.color: root.colors.accent
                            Accessible.role: Accessible.Button
                            Accessible.name: modelData.letter + ", " + (modelData.word !== "" ? modelData.word : "–")
                            Row {
                                id: chipRow
                                anchors.centerIn: parent
                                spacing: 5
                                Text {
                                    text: chip.modelData.letter
                                    textFormat: Text.PlainText
                                    font.pixelSize: TextStyle.headline
                                    font.weight: Font.Bold
                                    color: root.colors.accent
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: chip.modelData.word !== "" ? chip.modelData.word : "–"
                                    textFormat: Text.PlainText
                                    font.pixelSize: TextStyle.subheadline
                                    font.weight: Font.Medium
                                    color: root.colors.ink
                                }
                            }
                            MouseArea {
                                anchors.fill: parent
                                enabled: chip.modelData.word !== ""
                                onClicked: page.speakLetter(chip.modelData.letter, chip.modelData.word)
                            }
                        }
                    }
                }
            }
        }

        // ---- The table card
        CardModifier {
            width: scroll.columnWidth
            padding: 16
            radius: 20
            Column {
                width: parent.width
                spacing: 8
                Text {
                    text: qsTr("Alphabet")
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.DemiBold
                    color: root.colors.ink
                }
                Rectangle {
                    objectName: "spell.table"
                    width: parent.width
                    height: tableLabel.implicitHeight + 24
                    radius: 14
                    color: root.colors.secondaryFill
                    Accessible.role: Accessible.ComboBox
                    Accessible.name: page.label
                    Text {
                        id: tableLabel
                        x: 14
                        width: parent.width - 28 - chevrons.width - 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: page.label
                        wrapMode: Text.Wrap
                        font.pixelSize: TextStyle.body
                        font.weight: Font.DemiBold
                        color: root.colors.ink
                    }
                    SymbolImage {
                        id: chevrons
                        anchors.right: parent.right
                        anchors.rightMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron.up.chevron.down"
                        size: TextStyle.footnote
                        color: root.colors.inkTertiary
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: menu.shown = !menu.shown
                    }
                }
                Column {
                    id: menu
                    property bool shown: false
                    objectName: "spell.tableMenu"
                    visible: shown
                    width: parent.width
                    Repeater {
                        model: page.tables
                        delegate: Rectangle {
                            id: option
                            required property var modelData
                            objectName: "spell.table." + modelData.name
                            width: menu.width
                            height: optionLabel.implicitHeight + 20
                            color: "transparent"
                            Accessible.role: Accessible.RadioButton
                            Accessible.name: modelData.label
                            Accessible.checked: modelData.kind === page.kind
                            SymbolImage {
                                id: check
                                x: 14
                                anchors.verticalCenter: parent.verticalCenter
                                name: option.modelData.kind === page.kind ? "checkmark" : ""
                                color: root.colors.accent
                                width: TextStyle.body * 1.2
                            }
                            Text {
                                id: optionLabel
                                anchors.left: check.right
                                anchors.leftMargin: 8
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                text: option.modelData.label
                                font.pixelSize: TextStyle.body
                                color: root.colors.ink
                                wrapMode: Text.Wrap
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: {
                                    page.kind = option.modelData.kind
                                    menu.shown = false
                                }
                            }
                        }
                    }
                }
                Text {
                    objectName: "spell.description"
                    width: parent.width
                    text: page.description
                    font.pixelSize: TextStyle.footnote
                    color: root.colors.inkSecondary
                    wrapMode: Text.Wrap
                }
            }
        }

        // ---- The practice link
        CardPressStyle {
            objectName: "spell.practice"
            width: scroll.columnWidth
            cornerRadius: 20
            Accessible.name: qsTr("Spell it yourself and get it checked")
            onClicked: page.openPractice()
            contentItem: CardModifier {
                padding: 14
                radius: 20
                Item {
                    width: parent.width
                    implicitHeight: Math.max(40, linkTexts.implicitHeight)
                    Rectangle {
                        id: micCircle
                        width: 40
                        height: 40
                        radius: 20
                        anchors.verticalCenter: parent.verticalCenter
                        color: root.colors.accentFill
                        SymbolImage {
                            anchors.centerIn: parent
                            name: "mic.fill"
                            size: 17
                            color: "white"
                        }
                    }
                    Column {
                        id: linkTexts
                        anchors.left: micCircle.right
                        anchors.leftMargin: 12
                        anchors.right: chevron.left
                        anchors.rightMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            width: parent.width
                            text: qsTr("Spell it yourself and get it checked")
                            font.pixelSize: TextStyle.headline
                            font.weight: Font.DemiBold
                            color: root.colors.ink
                            wrapMode: Text.Wrap
                        }
                        Text {
                            width: parent.width
                            text: qsTr("You spell a name out loud, the app listens and shows which letters were right.")
                            font.pixelSize: TextStyle.footnote
                            color: root.colors.inkSecondary
                            wrapMode: Text.Wrap
                        }
                    }
                    SymbolImage {
                        id: chevron
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron.right"
                        size: TextStyle.subheadline
                        color: root.colors.inkTertiary
                    }
                }
            }
        }

        // ---- The letter grid
        SectionTitle {
            width: scroll.columnWidth
            title: qsTr("All letters")
            detail: qsTr("Tap a letter to hear it on its own.")
        }
        Flow {
            id: cells
            readonly property int columns: Math.max(1, Math.floor((width + spacing) / (150 + spacing)))
            readonly property real cellWidth: (width - (columns - 1) * spacing) / columns
            objectName: "spell.grid"
            width: scroll.columnWidth
            spacing: 8
            Repeater {
                id: grid
                model: page.letters
                delegate: Rectangle {
                    id: cell
                    required property var modelData
                    required property int index
                    objectName: "spell.cell." + modelData.letter
                    width: cells.cellWidth
                    height: cellRow.implicitHeight + 20
                    radius: 12
                    antialiasing: true
                    color: modelData.highlighted ? root.colors.accentSoft : root.colors.card
                    border.width: modelData.highlighted ? 2 : 0.5
                    border.color: modelData.highlighted ? root.colors.accent
                                                        : Qt.rgba(root.colors.border.r, root.colors.border.g, root.colors.border.b, 0.7)
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.letter + ", " + modelData.word
                    Row {
                        id: cellRow
                        x: 12
                        width: parent.width - 24
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        Text {
                            id: cellLetter
                            width: Math.max(34, implicitWidth)
                            anchors.verticalCenter: parent.verticalCenter
                            text: cell.modelData.letter
                            font.pixelSize: TextStyle.title3
                            font.weight: Font.Bold
                            color: root.colors.accent
                        }
                        Text {
                            width: parent.width - cellLetter.width - speakerIcon.width - 2 * parent.spacing
                            anchors.verticalCenter: parent.verticalCenter
                            text: cell.modelData.word
                            font.pixelSize: TextStyle.subheadline
                            font.weight: Font.DemiBold
                            color: root.colors.ink
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: TextStyle.subheadline * 0.8
                            elide: Text.ElideRight
                        }
                        SymbolImage {
                            id: speakerIcon
                            anchors.verticalCenter: parent.verticalCenter
                            name: cell.modelData.highlighted ? "speaker.wave.3.fill" : "speaker.wave.2.fill"
                            size: TextStyle.caption
                            color: cell.modelData.highlighted ? root.colors.accent : root.colors.inkTertiary
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: page.speakLetter(cell.modelData.letter, cell.modelData.word)
                    }
                }
            }
        }
    }
}
