pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Quendal

// The Progress tab: the map of regions with the streak, four number tiles, one row per theme
// world, the sounds that stood out in the latest attempts (a word opens its practice) and the
// way to all recordings, with the gear that asks for the settings sheet (the root view opens it).
// The tab's navigation stack holds the pushed pages: a tapped word pushes `practicePage` for that
// word, "All recordings" pushes `recordingsPage` (the recordings history, whose texts push their
// word history and practice here too); both are announced by a signal as well.
//
//   ProgressTabView { env: view.words }               // the root view: the container's stores
//   ProgressTabView { env: null; vocabulary: …; learning: …; wordProgress: … }
Rectangle {
    id: root
    objectName: "tab.progress"

    // The container's stores; null in previews, which give the stores below.
    required property WordsEnvironment env
    // The stores read; left unset, the environment's are taken.
    property QtObject vocabulary: null
    property QtObject learning: null
    property QtObject wordProgress: null
    property QtObject errors: ErrorCenter
    property ThemePalette colors: Theme.colors
    // The page pushed for a word of the sound list; made with { text: word }.
    property Component practicePage: defaultPracticePage
    // The history of all recordings; without one the tab only announces the request.
    property Component recordingsPage: defaultRecordingsPage
    readonly property ProgressTabModel model: progressModel
    readonly property string title: "Progress"
    readonly property NavigationStack stack: navigation

    // A word of "Review by sound" is to be practised.
    signal practiceWordRequested(string word)
    // "All recordings" was tapped.
    signal allRecordingsRequested()
    // The gear, a practice page's settings or the launch hook asks for the settings sheet.
    signal voiceSettingsRequested()

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    ProgressTabModel {
        id: progressModel
        vocabulary: root.vocabulary
        learning: root.learning
        wordProgress: root.wordProgress
        onPracticeWordRequested: word => root.practiceWordRequested(word)
        onVoiceSettingsRequested: root.voiceSettingsRequested()
        onSessionChanged: if (session.length > 0) root.push(root.practicePage, { text: session[0] })
    }
    Component.onCompleted: {
        progressModel.open(root.env)
        progressModel.appear()
    }
    // Back on screen after another tab: the figures are read again (the day may have turned).
    onVisibleChanged: if (visible && navigation.depth === 0) progressModel.appear()

    function push(component, properties) {
        if (!component)
            return null
        const page = navigation.push(component, properties)
        if (page && page.openVoiceSettings)
            page.openVoiceSettings.connect(root.voiceSettingsRequested)
        return page
    }
    function pop() {
        navigation.pop()
    }
    function openRecordings() {
        root.allRecordingsRequested()
        root.push(root.recordingsPage, {})
    }

    Component {
        id: defaultPracticePage
        PracticeView {
            objectName: "progress.practice"
            env: root.env
        }
    }
    // The recordings pages read the environment's stores, or in previews the tab's.
    readonly property WordsStores pageStores: env ? env.stores : givenStores
    WordsStores {
        id: givenStores
        vocabulary: progressModel.vocabulary
        learning: progressModel.learning
        recordings: progressModel.recordings
    }
    Component {
        id: defaultRecordingsPage
        RecordingsHistoryView {
            objectName: "progress.recordingsHistory"
            env: root.env
            stores: root.pageStores
            onWordHistoryRequested: text => root.push(wordHistoryPage, { text: text })
        }
    }
    Component {
        id: wordHistoryPage
        WordHistoryView {
            objectName: "progress.wordHistory"
            env: root.env
            stores: root.pageStores
            onPractiseRequested: text => root.push(root.practicePage, { text: text })
        }
    }

    // The gear on the list, the way back on a pushed page, which shows its own title when made
    // for a stack (the practice screen shows its own); the pages push through the tab.
    NavigationStack {
        id: navigation
        anchors.fill: parent
        name: "progress"
        title: root.title
        titleOnRoot: false
        titleStackPagesOnly: true
        backNamesPage: true
        lendsStack: false
        trailing: [
            SettingsToolbarButton {
                objectName: "progress.settings"
                onClicked: root.voiceSettingsRequested()
            }
        ]
        onRootShown: {
            progressModel.endSession()
            progressModel.appear()
        }

        ErrorBanner {
            anchors.fill: parent
            center: root.errors
            areas: ["storage"]

            Flickable {
                id: flick
                objectName: "progress.list"
                anchors.fill: parent
                contentHeight: list.implicitHeight + 32
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                Column {
                    id: list
                    x: 16
                    width: flick.width - 32
                    spacing: 24

                    Text {
                        text: root.title
                        font.pixelSize: TextStyle.largeTitle
                        font.weight: Font.Bold
                        color: root.colors.ink
                        Accessible.role: Accessible.Heading
                    }

                    ListSection {
                        objectName: "progress.section.map"
                        width: list.width
                        header: "Your map"
                        footer: "A word is mastered once you knew it three times at growing intervals (after 1, 2 and 4 days)."

                        RegionProgressRow {
                            objectName: "progress.map"
                            x: 8
                            width: parent.width - 16
                            share: progressModel.regionShares
                            streak: progressModel.streak
                        }
                        Rectangle {
                            x: 16
                            width: parent.width - 16
                            height: 0.5
                            color: root.colors.border
                        }
                        Item {
                            width: parent.width
                            height: tiles.implicitHeight + 24
                            Row {
                                id: tiles
                                objectName: "progress.tiles"
                                x: 16
                                y: 12
                                width: parent.width - 32
                                spacing: 8
                                readonly property real tileWidth: (width - 3 * spacing) / 4
                                StatTile {
                                    objectName: "progress.tile.learned"
                                    width: tiles.tileWidth
                                    anchors.verticalCenter: parent.verticalCenter
                                    value: progressModel.learnedCount
                                    label: "learned"
                                    tint: root.colors.accent
                                }
                                StatTile {
                                    objectName: "progress.tile.mastered"
                                    width: tiles.tileWidth
                                    anchors.verticalCenter: parent.verticalCenter
                                    value: progressModel.masteredCount
                                    label: "mastered"
                                    tint: root.colors.success
                                }
                                StatTile {
                                    objectName: "progress.tile.streak"
                                    width: tiles.tileWidth
                                    anchors.verticalCenter: parent.verticalCenter
                                    value: progressModel.streak
                                    label: progressModel.streak === 1 ? "day in a row" : "days in a row"
                                    tint: root.colors.gold
                                }
                                StatTile {
                                    objectName: "progress.tile.lessons"
                                    width: tiles.tileWidth
                                    anchors.verticalCenter: parent.verticalCenter
                                    value: progressModel.lessonCount
                                    label: "lessons"
                                    tint: root.colors.ink
                                }
                            }
                        }
                    }

                    ListSection {
                        objectName: "progress.section.worlds"
                        width: list.width
                        header: "Worlds"

                        Repeater {
                            model: progressModel.worlds
                            delegate: Item {
                                id: worldRow
                                required property int index
                                required property string id
                                required property string title
                                required property string lessonsText
                                required property real value
                                required property string wordsText
                                required property string accessibleLabel
                                objectName: "progress.world." + id
                                width: parent ? parent.width : 0
                                implicitHeight: worldColumn.implicitHeight + 8 + 22
                                Accessible.role: Accessible.StaticText
                                Accessible.name: accessibleLabel

                                Column {
                                    id: worldColumn
                                    x: 16
                                    y: 15
                                    width: parent.width - 32
                                    spacing: 6
                                    Item {
                                        width: parent.width
                                        implicitHeight: Math.max(worldTitle.implicitHeight, lessonsLine.implicitHeight)
                                        Text {
                                            id: worldTitle
                                            anchors.left: parent.left
                                            anchors.right: lessonsLine.left
                                            anchors.rightMargin: 8
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: worldRow.title
                                            elide: Text.ElideRight
                                            font.pixelSize: TextStyle.headline
                                            font.weight: Font.DemiBold
                                            color: root.colors.ink
                                            Accessible.ignored: true
                                        }
                                        Text {
                                            id: lessonsLine
                                            anchors.right: parent.right
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: worldRow.lessonsText
                                            font.pixelSize: TextStyle.caption
                                            color: root.colors.inkSecondary
                                            Accessible.ignored: true
                                        }
                                    }
                                    ProgressBar {
                                        objectName: "progress.world.bar"
                                        width: parent.width
                                        height: 6
                                        value: worldRow.value
                                        tint: root.colors.accent
                                        Accessible.ignored: true
                                    }
                                    Text {
                                        width: parent.width
                                        text: worldRow.wordsText
                                        wrapMode: Text.WordWrap
                                        font.pixelSize: TextStyle.caption
                                        color: root.colors.inkSecondary
                                        Accessible.ignored: true
                                    }
                                }
                                Rectangle {
                                    visible: worldRow.index < progressModel.worlds.count - 1
                                    anchors.left: parent.left
                                    anchors.leftMargin: 16
                                    anchors.right: parent.right
                                    anchors.bottom: parent.bottom
                                    height: 0.5
                                    color: root.colors.border
                                }
                            }
                        }
                    }

                    ListSection {
                        objectName: "progress.section.sounds"
                        visible: progressModel.sounds.count > 0
                        width: list.width
                        header: "Review by sound"
                        footer: "Sounds that stood out in your last attempt, with the words. Tap a word to practise it; each attempt is compared with the one before."

                        Repeater {
                            model: progressModel.sounds
                            delegate: Column {
                                id: group
                                required property int index
                                required property string sound
                                required property string label
                                required property string countText
                                required property QtObject words
                                // Groups start closed; a group keeps its state while its sound stays listed.
                                property bool expanded: false
                                objectName: "progress.sound." + sound
                                width: parent ? parent.width : 0

                                T.AbstractButton {
                                    id: groupToggle
                                    objectName: "progress.sound.toggle"
                                    width: parent.width
                                    implicitHeight: 44
                                    Accessible.role: Accessible.Button
                                    Accessible.name: group.label + ", " + group.countText
                                    onClicked: group.expanded = !group.expanded

                                    background: PressTint {
                                        pressed: groupToggle.pressed
                                        pressedOpacity: 0.06
                                        color: root.colors.ink
                                    }
                                    contentItem: Item {
                                        Text {
                                            anchors.left: parent.left
                                            anchors.leftMargin: 16
                                            anchors.right: count.left
                                            anchors.rightMargin: 8
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: group.label
                                            elide: Text.ElideRight
                                            font.pixelSize: TextStyle.body
                                            font.weight: Font.DemiBold
                                            color: root.colors.ink
                                        }
                                        Text {
                                            id: count
                                            anchors.right: chevron.left
                                            anchors.rightMargin: 8
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: group.countText
                                            font.pixelSize: TextStyle.caption
                                            color: root.colors.inkSecondary
                                        }
                                        SymbolImage {
                                            id: chevron
                                            anchors.right: parent.right
                                            anchors.rightMargin: 16
                                            anchors.verticalCenter: parent.verticalCenter
                                            name: "chevron.right"
                                            size: TextStyle.footnote
                                            color: root.colors.accent
                                            rotation: group.expanded ? 90 : 0
                                            Behavior on rotation { NumberAnimation { duration: 150 } }
                                        }
                                    }
                                }
                                Repeater {
                                    model: group.expanded ? group.words : null
                                    delegate: T.AbstractButton {
                                        id: wordButton
                                        required property string word
                                        required property string symbol
                                        required property string accessibleLabel
                                        objectName: "progress.word." + group.sound + "." + word
                                        width: group.width
                                        implicitHeight: 44
                                        Accessible.role: Accessible.Button
                                        Accessible.name: accessibleLabel
                                        onClicked: progressModel.practise(word)

                                        background: PressTint {
                                            pressed: wordButton.pressed
                                            pressedOpacity: 0.06
                                            color: root.colors.ink
                                        }
                                        contentItem: Item {
                                            Rectangle {
                                                anchors.left: parent.left
                                                anchors.leftMargin: 32
                                                anchors.right: parent.right
                                                anchors.top: parent.top
                                                height: 0.5
                                                color: root.colors.border
                                            }
                                            Text {
                                                anchors.left: parent.left
                                                anchors.leftMargin: 32
                                                anchors.right: trend.left
                                                anchors.rightMargin: 8
                                                anchors.verticalCenter: parent.verticalCenter
                                                // The word as it was said, not looked up.
                                                text: wordButton.word
                                                textFormat: Text.PlainText
                                                elide: Text.ElideRight
                                                font.pixelSize: TextStyle.body
                                                color: root.colors.ink
                                            }
                                            SymbolImage {
                                                id: trend
                                                objectName: "progress.word.trend"
                                                anchors.right: parent.right
                                                anchors.rightMargin: 16
                                                anchors.verticalCenter: parent.verticalCenter
                                                name: wordButton.symbol
                                                size: TextStyle.body
                                                color: root.colors.inkSecondary
                                            }
                                        }
                                    }
                                }
                                Rectangle {
                                    visible: group.index < progressModel.sounds.count - 1
                                    x: 16
                                    width: parent.width - 16
                                    height: 0.5
                                    color: root.colors.border
                                }
                            }
                        }
                    }

                    ListSection {
                        objectName: "progress.section.recordings"
                        width: list.width
                        ListRow {
                            objectName: "progress.recordings"
                            symbol: "waveform"
                            title: "All recordings"
                            tappable: true
                            chevron: true
                            separator: false
                            onClicked: root.openRecordings()
                        }
                    }
                }
            }
        }
    }
}
