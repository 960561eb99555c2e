pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// "Sounds": the learning language's sound topics under a picture header, grouped into vowels,
// consonants, and stress and rhythm, each row with its badge (checked by the assessment, or to
// listen only), and the badges' legend pinned to the bottom. A row asks for its topic's screen
// (`topicRequested`), which the host pushes: SoundTopicView { topicId: … }.
//
//   SoundTopicsView { language: env.learnLanguage; onTopicRequested: id => stack.push(topicView, { topicId: id }) }
Rectangle {
    id: root
    objectName: "sounds"

    // The bottom safe-area inset the host leaves to the screen: the bar's material reaches under
    // it, the bar's content stays above it.
    property real safeBottom: 0
    property ThemePalette colors: Theme.colors
    // The learning language whose sounds are listed: "de", "en" or "fa".
    property string language: "de"
    readonly property SoundTopicsModel model: topics
    readonly property string title: qsTr("Sounds")

    signal topicRequested(string topicId)

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    SoundTopicsModel { id: topics; language: root.language }

    component Badge: Row {
        id: badge
        property bool assessable
        property bool labelled: false
        property ThemePalette colors: Theme.colors
        spacing: 4
        Accessible.role: Accessible.StaticText
        Accessible.name: assessable ? qsTr("with assessment") : qsTr("listen only")
        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            name: badge.assessable ? "checkmark.circle" : "ear"
            size: badge.labelled ? TextStyle.caption : TextStyle.body
            color: badge.assessable ? badge.colors.success : badge.colors.inkSecondary
        }
        Text {
            visible: badge.labelled
            anchors.verticalCenter: parent.verticalCenter
            text: badge.assessable ? qsTr("with assessment") : qsTr("listen only")
            font.pixelSize: TextStyle.caption
            color: badge.assessable ? badge.colors.success : badge.colors.inkSecondary
        }
    }

    ListView {
        id: list
        objectName: "sounds.list"
        // Under the legend too, which blurs what scrolls there.
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: parent.bottom }
        bottomMargin: legend.height
        leftMargin: 16
        rightMargin: 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: topics.rows

        header: SoundTopicsHeader {}
        section.property: "section"
        section.delegate: SoundSectionHeading {}
        delegate: CardPressStyle {
            id: row
            required property string id
            required property string title
            required property string subtitle
            required property bool assessable
            required property string badgeLabel
            objectName: "sounds.topic." + id
            width: list.width - 32
            cornerRadius: 12
            Accessible.role: Accessible.Button
            Accessible.name: title + ", " + subtitle + ", " + badgeLabel
            onClicked: root.topicRequested(id)

            contentItem: Rectangle {
                implicitHeight: texts.implicitHeight + 24
                color: root.colors.card
                CardTexts {
                    id: texts
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 32 - badge.width - 8
                    title: row.title
                    subtitle: row.subtitle
                    subtitleSize: TextStyle.subheadline
                }
                Badge {
                    id: badge
                    objectName: "sounds.badge." + row.id
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    assessable: row.assessable
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    x: 16
                    width: parent.width - 16
                    height: 1
                    color: root.colors.border
                }
            }
        }
    }

    MaterialBackdrop {
        id: underLegend
        sourceItem: list
        sourceRect: Qt.rect(0, list.height - legend.height, list.width, legend.height)
    }
    Item {
        id: legend
        objectName: "sounds.legend"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: legendRow.implicitHeight + 12 + root.safeBottom
        BarMaterial {
            anchors.fill: parent
            backdrop: underLegend
        }
        Row {
            id: legendRow
            objectName: "sounds.legend.row"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 6
            spacing: 14
            Badge { assessable: true; labelled: true; colors: root.colors }
            Badge { assessable: false; labelled: true; colors: root.colors }
        }
    }
}
