pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// One text field of a sheet's card: a placeholder while empty, one line or a text that grows
// up to `maxLines` lines. Everything typed is plain text. The field shows `text` and reports the
// learner's edits with edited(); the owner stores them. A `note` ("from the dictionary") says at
// the field's end that the value is not the learner's own.
Item {
    id: root

    property string text
    property string placeholder
    property int maxLines: 1
    property real pointSize: TextStyle.body
    property bool monospaced: false
    property bool readOnly: false
    property bool rightToLeft: false
    // At least this high (a multi-line editor for a pasted answer).
    property real minimumHeight: 0
    property bool separator: true
    property string note
    property ThemePalette colors: Theme.colors
    readonly property bool focused: editor.activeFocus

    signal edited(string text)

    width: parent ? parent.width : 320
    implicitHeight: Math.max(44, box.height + 22)
    Accessible.role: Accessible.EditableText
    Accessible.name: placeholder

    Item {
        id: box
        x: 16
        width: root.width - 32 - (noteText.visible ? noteText.width + 8 : 0)
        anchors.verticalCenter: parent.verticalCenter
        height: Math.max(Math.min(editor.contentHeight, editor.lineHeight * root.maxLines), root.minimumHeight - 22)
        clip: true

        TextEdit {
            id: editor
            // One line of the field's font, measured once.
            readonly property real lineHeight: Math.max(1, fontMetrics.height)
            objectName: root.objectName !== "" ? root.objectName + ".input" : ""
            width: parent.width
            text: root.text
            textFormat: TextEdit.PlainText
            wrapMode: root.maxLines > 1 ? TextEdit.Wrap : TextEdit.NoWrap
            readOnly: root.readOnly
            selectByMouse: true
            font.pixelSize: root.pointSize
            font.family: root.monospaced ? "monospace" : appFont.font.family
            color: root.readOnly ? root.colors.inkSecondary : root.colors.ink
            selectionColor: root.colors.accentSoft
            selectedTextColor: root.colors.ink
            horizontalAlignment: root.rightToLeft ? TextEdit.AlignRight : TextEdit.AlignLeft
            inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            // The newest line stays in sight while the box is full.
            y: Math.min(0, box.height - contentHeight)
            onTextChanged: if (text !== root.text) root.edited(text)
            Keys.onReturnPressed: (event) => { event.accepted = root.maxLines <= 1 }
            Keys.onEnterPressed: (event) => { event.accepted = root.maxLines <= 1 }

            FontMetrics {
                id: fontMetrics
                font: editor.font
            }
            // The application's font, left as it is: its family when the field is not monospaced.
            FontMetrics {
                id: appFont
            }
        }
        Text {
            anchors.fill: editor
            visible: editor.text === ""
            text: root.placeholder
            textFormat: Text.PlainText
            font: editor.font
            color: root.colors.inkTertiary
            elide: Text.ElideRight
            horizontalAlignment: editor.horizontalAlignment
        }
    }
    Text {
        id: noteText
        objectName: root.objectName !== "" ? root.objectName + ".note" : ""
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        visible: root.note !== ""
        text: root.note
        textFormat: Text.PlainText
        font.pixelSize: TextStyle.caption
        color: root.colors.inkTertiary
    }
    MouseArea {
        anchors.fill: parent
        enabled: !editor.activeFocus
        onClicked: editor.forceActiveFocus()
    }
    Rectangle {
        visible: root.separator
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 0.5
        color: root.colors.border
    }
}
