pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The rows of the native-language picker: no translation, then every language the learner can
// read translations in (not the one being learned). A tap chooses the row at once; the check
// mark follows the vocabulary's choice. Embed it in a section; give it its width.
//
//   LanguagePickerList { vocabulary: app.vocabulary }
Column {
    id: root

    required property QtObject vocabulary
    property ThemePalette colors: Theme.colors
    readonly property LanguagePickerModel model: picker

    LanguagePickerModel {
        id: picker
        vocabulary: root.vocabulary
    }

    Repeater {
        model: picker.rows
        delegate: Item {
            id: row

            required property string code
            required property string identifier
            required property string title
            required property string subtitle
            required property bool selected
            required property int index
            readonly property bool pressed: area.pressed

            objectName: identifier
            width: root.width
            implicitHeight: Math.max(44, texts.implicitHeight + 20)
            Accessible.role: Accessible.Button
            Accessible.name: title + ", " + subtitle
            Accessible.checkable: true
            Accessible.checked: selected
            Accessible.onPressAction: picker.choose(code)

            PressTint {
                anchors.fill: parent
                pressed: area.pressed
                pressedOpacity: 0.06
                color: root.colors.ink
            }
            Column {
                id: texts
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.right: check.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                Text {
                    width: parent.width
                    text: row.title
                    // Names in right-to-left scripts start at the leading edge like the rest.
                    horizontalAlignment: Text.AlignLeft
                    font.pixelSize: TextStyle.body
                    font.weight: Font.DemiBold
                    color: root.colors.ink
                    wrapMode: Text.WordWrap
                }
                Text {
                    width: parent.width
                    text: row.subtitle
                    font.pixelSize: TextStyle.caption
                    color: root.colors.inkSecondary
                    wrapMode: Text.WordWrap
                }
            }
            SymbolImage {
                id: check
                objectName: row.identifier + ".check"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                width: TextStyle.body * 1.2
                name: row.selected ? "checkmark" : ""
                size: TextStyle.body
                font.weight: Font.Bold
                color: root.colors.accent
            }
            Rectangle {
                visible: row.index < picker.rows.count - 1
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 0.5
                color: root.colors.border
            }
            MouseArea {
                id: area
                anchors.fill: parent
                onClicked: picker.choose(row.code)
            }
        }
    }
}
