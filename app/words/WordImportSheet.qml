pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The word import: say what to learn, send the prompt to an AI chat, paste the answer, review
// the words (a tap leaves one out) and add them as own words, optionally with a sound road.
// Pasted text is shown as plain text only. The host closes the sheet on closed().
//
//   WordImportSheet { env: env; onClosed: (saved) => stack.pop() }      // the Words tab's "Create with AI"
Rectangle {
    id: root
    objectName: "import"

    // The tab's environment the sheet's own model opens over.
    property WordsEnvironment env: null
    // An opened model to show instead of the sheet's own (previews and tests).
    property WordImportModel model: null
    readonly property WordImportModel form: model ? model : ownModel
    property ThemePalette colors: Theme.colors
    property bool showsPrompt: false

    // Cancel (saved false) or the words were stored (saved true).
    signal closed(bool saved)

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    // A label in orange: something to check before saving.
    component WarningRow: Row {
        id: warningRow
        property string symbol
        property string text
        x: 16
        width: parent ? parent.width - 32 : 0
        topPadding: 12
        bottomPadding: 12
        spacing: 8
        SymbolImage {
            name: warningRow.symbol
            size: TextStyle.body
            color: root.colors.warning
        }
        Text {
            width: parent.width - 34
            text: warningRow.text
            font.pixelSize: TextStyle.body
            color: root.colors.warning
            wrapMode: Text.WordWrap
        }
    }

    WordImportModel { id: ownModel }
    Component.onCompleted: if (!root.model) ownModel.open(root.env)

    Connections {
        target: root.form
        function onSaved() { root.closed(true) }
    }

    OwnWordBar {
        id: bar
        objectName: "import.bar"
        width: root.width
        title: "Import"
        confirmText: "Add"
        confirmName: "import.save"
        confirmEnabled: root.form.canSave
        onCancelled: root.closed(false)
        onConfirmed: root.form.save()
    }

    ColumnScroll {
        objectName: "import.page"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        topInset: 20
        bottomInset: 20
        spacing: 24

        // 1: the request.
        Column {
            width: parent.width
            spacing: 8

            WordImportStepHeader { x: 4; number: 1; title: "What do you want to learn?"; colors: root.colors }
            ListSection {
                width: parent.width
                footer: root.form.languageFooter

                Item {
                    width: parent.width
                    height: 48
                    SegmentedPicker {
                        objectName: "import.source"
                        x: 16
                        width: parent.width - 32
                        anchors.verticalCenter: parent.verticalCenter
                        title: "What do you want to learn?"
                        labels: ["A topic", "My own words"]
                        currentIndex: root.form.source === WordImportModel.Own ? 1 : 0
                        onChosen: (index) => root.form.source = index === 1 ? WordImportModel.Own : WordImportModel.Topic
                    }
                }
                OwnWordField {
                    objectName: "import.request"
                    text: root.form.request
                    placeholder: root.form.requestPlaceholder
                    maxLines: 4
                    onEdited: (text) => root.form.request = text
                }
                Item {
                    width: parent.width
                    height: visible ? 48 : 0
                    visible: root.form.source === WordImportModel.Topic
                    Text {
                        id: countTitle
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Number of words"
                        font.pixelSize: TextStyle.body
                        color: root.colors.ink
                    }
                    SegmentedPicker {
                        objectName: "import.count"
                        anchors.left: countTitle.right
                        anchors.leftMargin: 16
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        title: "Number of words"
                        labels: Array.from(root.form.countOptions, (n) => String(n))
                        currentIndex: Array.from(root.form.countOptions).indexOf(root.form.count)
                        onChosen: (index) => root.form.count = root.form.countOptions[index]
                    }
                }
                Item {
                    width: parent.width
                    height: 48
                    Text {
                        id: levelTitle
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Language level"
                        font.pixelSize: TextStyle.body
                        color: root.colors.ink
                    }
                    SegmentedPicker {
                        objectName: "import.level"
                        anchors.left: levelTitle.right
                        anchors.leftMargin: 16
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        title: "Language level"
                        labels: root.form.levelOptions
                        currentIndex: Array.from(root.form.levelOptions).indexOf(root.form.level)
                        onChosen: (index) => root.form.level = root.form.levelOptions[index]
                    }
                }
                OwnWordField {
                    objectName: "import.notes"
                    text: root.form.notes
                    placeholder: "Notes (optional), e.g. only nouns"
                    maxLines: 3
                    separator: false
                    onEdited: (text) => root.form.notes = text
                }
            }
        }

        // 2: the hand-off.
        Column {
            width: parent.width
            spacing: 8

            WordImportStepHeader { x: 4; number: 2; title: "Send it to an AI chat"; colors: root.colors }
            ListSection {
                width: parent.width
                footer: "Opens the chat's website in your browser. The text is copied as well: if it is not in the chat yet (Gemini), tap the input field and paste. Send it, then copy the whole answer."

                Column {
                    width: parent.width
                    topPadding: 12
                    bottomPadding: 12
                    spacing: 10

                    Row {
                        x: 16
                        width: parent.width - 32
                        spacing: 8
                        Repeater {
                            model: root.form.chats
                            ChatHandOffButton {
                                required raw
                                required name
                                required symbol
                                required highlighted
                                width: (parent.width - 16) / 3
                                enabled: root.form.hasRequest
                                onClicked: {
                                    root.forceActiveFocus()
                                    root.form.openChat(raw)
                                }
                            }
                        }
                    }
                    SecondaryButtonStyle {
                        objectName: "import.copy"
                        x: 16
                        width: parent.width - 32
                        text: root.form.copyLabel
                        systemImage: root.form.copySymbol
                        enabled: root.form.hasRequest
                        onClicked: {
                            root.forceActiveFocus()
                            root.form.copyPrompt()
                        }
                    }
                }
                ListRow {
                    objectName: "import.showPrompt"
                    visible: root.form.hasRequest
                    title: "Show the text"
                    tappable: true
                    chevron: true
                    separator: root.showsPrompt
                    onClicked: root.showsPrompt = !root.showsPrompt
                }
                TextEdit {
                    objectName: "import.prompt"
                    x: 16
                    width: parent.width - 32
                    height: visible ? implicitHeight + 12 : 0
                    visible: root.form.hasRequest && root.showsPrompt
                    text: root.form.prompt
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font.pixelSize: TextStyle.caption
                    font.family: "monospace"
                    color: root.colors.ink
                    selectionColor: root.colors.accentSoft
                }
            }
        }

        // 3: the answer.
        Column {
            width: parent.width
            spacing: 8

            WordImportStepHeader { x: 4; number: 3; title: "Paste the answer here"; colors: root.colors }
            ListSection {
                width: parent.width

                Item {
                    width: parent.width
                    height: 68
                    PressStyle {
                        id: pasteButton
                        objectName: "import.paste"
                        x: 16
                        width: parent.width - 32
                        height: 44
                        anchors.verticalCenter: parent.verticalCenter
                        onClicked: root.form.paste()
                        contentItem: ButtonLabel {
                            text: "Paste"
                            systemImage: "doc.on.doc"
                            color: root.colors.accent
                            font.pixelSize: TextStyle.body
                            font.weight: Font.DemiBold
                        }
                        background: Rectangle {
                            radius: height / 2
                            color: "transparent"
                            border.width: 1.5
                            border.color: root.colors.accent
                            antialiasing: true
                        }
                    }
                }
                OwnWordField {
                    objectName: "import.text"
                    text: root.form.pasted
                    placeholder: ""
                    maxLines: 12
                    minimumHeight: 90
                    pointSize: TextStyle.callout
                    monospaced: true
                    separator: false
                    onEdited: (text) => root.form.pasted = text
                }
            }
        }

        // The review of the parsed words.
        ListSection {
            objectName: "import.review"
            width: parent.width
            visible: root.form.totalCount > 0
            header: root.form.reviewHeader
            footer: "Tap a word to leave it out. Orange notes: check these before saving."

            Repeater {
                model: root.form.items
                WordImportRow {
                    required property string key
                    required word
                    required article
                    required plural
                    required translation
                    required example
                    required kept
                    required notes
                    required property int index
                    objectName: "import.item." + key
                    separator: index < root.form.totalCount - 1
                    onToggled: root.form.toggle(key)
                }
            }
        }
        ListSection {
            objectName: "import.road"
            width: parent.width
            visible: root.form.totalCount > 0

            SettingsToggleRow {
                objectName: "import.makeRoad"
                title: "Also make a road from these words"
                checked: root.form.makeRoad
                separator: root.form.makeRoad
                onToggled: (on) => root.form.makeRoad = on
            }
            OwnWordField {
                objectName: "import.roadName"
                visible: root.form.makeRoad
                height: visible ? implicitHeight : 0
                text: root.form.roadName
                placeholder: "Name of the road"
                separator: false
                onEdited: (text) => root.form.roadName = text
            }
        }
        ListSection {
            objectName: "import.limit"
            width: parent.width
            visible: root.form.totalCount > 0 && root.form.overLimit
            WarningRow {
                symbol: "exclamationmark.triangle.fill"
                text: root.form.limitWarning
            }
        }
        ListSection {
            objectName: "import.noWords"
            width: parent.width
            visible: root.form.noWordsFound
            WarningRow {
                symbol: "questionmark.circle"
                text: "No words found. Paste lines like „der | Tisch | Tische | …“."
            }
        }
    }
}
