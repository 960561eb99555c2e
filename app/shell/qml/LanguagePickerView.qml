pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The settings sheet's "Native language" page: the picker's rows in one section, and a footer on
// how translations are kept right. Choosing a row keeps the page open.
//
//   LanguagePickerView { vocabulary: app.vocabulary }
Rectangle {
    id: root

    required property QtObject vocabulary
    property ThemePalette colors: Theme.colors
    readonly property string title: "Native language"
    readonly property LanguagePickerModel model: list.model

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    Item {
        id: titleBar
        width: root.width
        height: 44

        Text {
            anchors.centerIn: parent
            text: root.title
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
        anchors.bottom: parent.bottom
        contentHeight: section.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ListSection {
            id: section
            x: 16
            y: 12
            width: flick.width - 32
            footer: "Translations are checked. If something looks wrong, you can enter your own translation for any word under Words."

            LanguagePickerList {
                id: list
                width: section.width
                vocabulary: root.vocabulary
            }
        }
    }
}
