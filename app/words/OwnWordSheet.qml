pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The sheet for one word of the learner's own: "New word" (empty) or "Edit" for an own word.
// The word's text is fixed while editing. The host closes the sheet on closed().
//
//   OwnWordSheet { env: env; existingText: ""; onClosed: (saved) => stack.pop() }    // the Words tab's Add
//   OwnWordSheet { env: env; existingText: word; onClosed: (saved) => stack.pop() }  // the word detail's Edit
Rectangle {
    id: root
    objectName: "addword"

    // The own word to edit; empty for a new word.
    property string existingText
    // The tab's environment the sheet's own model opens over.
    property WordsEnvironment env: null
    // An opened model to show instead of the sheet's own (previews and tests).
    property OwnWordModel model: null
    readonly property OwnWordModel form: model ? model : ownModel
    property ThemePalette colors: Theme.colors

    // Cancel (saved false) or the word was stored (saved true).
    signal closed(bool saved)

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    OwnWordModel {
        id: ownModel
        existingText: root.existingText
    }
    Component.onCompleted: if (!root.model) ownModel.open(root.env)

    Connections {
        target: root.form
        function onSaved() { root.closed(true) }
    }

    OwnWordBar {
        id: bar
        objectName: "addword.bar"
        width: root.width
        title: root.form.title
        confirmText: root.form.saveTitle
        confirmName: "addword.save"
        confirmEnabled: root.form.canSave
        onCancelled: root.closed(false)
        onConfirmed: root.form.save()
    }

    ColumnScroll {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        topInset: 20
        bottomInset: 20
        spacing: 24

        Column {
            width: parent.width
            spacing: 6

            ListSection {
                width: parent.width

                OwnWordField {
                    objectName: "addword.text"
                    text: root.form.text
                    placeholder: root.form.textPlaceholder
                    pointSize: TextStyle.title3
                    readOnly: root.form.editing
                    onEdited: (text) => root.form.text = text
                }
                Item {
                    width: parent.width
                    height: 52
                    Column {
                        id: articleTitle
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            text: "Article"
                            font.pixelSize: TextStyle.body
                            color: root.colors.ink
                        }
                        Text {
                            objectName: "addword.article.note"
                            visible: root.form.articleNote !== ""
                            text: root.form.articleNote
                            textFormat: Text.PlainText
                            font.pixelSize: TextStyle.caption2
                            color: root.colors.inkTertiary
                        }
                    }
                    SegmentedPicker {
                        objectName: "addword.article"
                        anchors.left: articleTitle.right
                        anchors.leftMargin: 16
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        title: "Article"
                        labels: root.form.articleOptions
                        currentIndex: root.form.articleIndex
                        onChosen: (index) => root.form.articleIndex = index
                    }
                    Rectangle {
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        height: 0.5
                        color: root.colors.border
                    }
                }
                OwnWordField {
                    objectName: "addword.plural"
                    note: root.form.pluralNote
                    text: root.form.plural
                    placeholder: "Plural (optional)"
                    separator: false
                    onEdited: (text) => root.form.plural = text
                }
            }
            // The dictionary note: a known word in green with a seal, else the hint.
            Row {
                objectName: "addword.note"
                x: 16
                width: parent.width - 32
                spacing: 6
                visible: root.form.dictionaryNote !== ""

                SymbolImage {
                    visible: root.form.knownWord
                    name: "checkmark.seal.fill"
                    size: TextStyle.footnote
                    color: root.colors.success
                }
                Text {
                    objectName: "addword.note.text"
                    width: parent.width - (root.form.knownWord ? 26 : 0)
                    text: root.form.dictionaryNote
                    textFormat: Text.PlainText
                    font.pixelSize: TextStyle.footnote
                    color: root.form.knownWord ? root.colors.success : root.colors.inkSecondary
                    wrapMode: Text.WordWrap
                }
            }
        }

        Column {
            width: parent.width
            spacing: 6

            ListSection {
                width: parent.width
                header: "Translation"

                OwnWordField {
                    objectName: "addword.translation"
                    note: root.form.translationNote
                    text: root.form.translation
                    placeholder: root.form.translationPlaceholder
                    rightToLeft: root.form.translationRightToLeft
                    separator: root.form.canSuggest
                    onEdited: (text) => root.form.translation = text
                }
                ListRow {
                    objectName: "addword.suggest"
                    visible: root.form.canSuggest
                    symbol: "translate"
                    title: "Suggest a translation"
                    tappable: true
                    separator: false
                    onClicked: root.form.suggest()
                }
            }
            Text {
                objectName: "addword.translateFailed"
                x: 16
                width: parent.width - 32
                visible: root.form.translateFailed
                text: "The translation service could not translate this word."
                font.pixelSize: TextStyle.caption
                color: root.colors.warning
                wrapMode: Text.WordWrap
            }
        }

        ListSection {
            width: parent.width
            header: "Example (optional)"

            OwnWordField {
                objectName: "addword.example"
                note: root.form.exampleNote
                text: root.form.example
                placeholder: root.form.examplePlaceholder
                maxLines: 3
                onEdited: (text) => root.form.example = text
            }
            OwnWordField {
                objectName: "addword.exampleTranslation"
                note: root.form.exampleTranslationNote
                text: root.form.exampleTranslation
                placeholder: "Translation of the sentence"
                maxLines: 3
                separator: false
                onEdited: (text) => root.form.exampleTranslation = text
            }
        }

        ListSection {
            objectName: "addword.reviewSection"
            width: parent.width
            visible: !root.form.editing
            footer: "Off: the word waits under Words → Mine until you learn it in a lesson."

            SettingsToggleRow {
                objectName: "addword.review"
                title: "Add to my review"
                checked: root.form.addToReview
                separator: false
                onToggled: (on) => root.form.addToReview = on
            }
        }
    }
}
