pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Quendal

// The settings sheet: ten sections of settings, each control bound to its setting (see
// VoiceSettingsModel), with its own navigation: the native-language picker, the level test and
// About are pushed inside the sheet, the learning-language chooser opens as a sheet over it.
// The voice list is read again whenever the list comes back on screen.
//
//   VoiceSettingsView { models: app.models; recordings: app.store; vocabulary: app.vocabulary;
//                       readiness: app.readiness; onDone: sheet.close() }
Rectangle {
    id: root

    required property QtObject models
    required property QtObject recordings
    required property QtObject vocabulary
    required property Readiness readiness
    // What the level test asks and plays; without content no test is available.
    property ContentStore content: null
    property SentenceLibrary sentences: null
    property QtObject errors: ErrorCenter
    property QtObject references: settings.referenceLibraryOf(root.models)
    property ThemePalette colors: Theme.colors
    readonly property VoiceSettingsModel model: settings
    readonly property string title: "Settings"
    readonly property NavigationStack stack: navigation
    property bool showLanguages: false

    // "Done": the presenter closes the sheet.
    signal done()

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    VoiceSettingsModel {
        id: settings
        recordings: root.recordings
        vocabulary: root.vocabulary
        errors: root.errors
    }
    Component.onCompleted: settings.appear()

    function push(component, properties) {
        return navigation.push(component, properties)
    }
    function pop() {
        navigation.pop()
    }

    Component {
        id: nativeLanguagePage
        LanguagePickerView {
            vocabulary: root.vocabulary
        }
    }
    Component {
        id: placementPage
        PlacementView {
            content: root.content
            sentences: root.sentences
            settings: root.model.store
            readiness: root.readiness
            onDismissRequested: root.pop()
        }
    }
    Component {
        id: aboutPage
        AboutView {
            models: root.models
            recordings: root.recordings
            references: root.references
            onOpenVoiceCredits: root.push(creditsPage, {})
        }
    }
    Component {
        id: creditsPage
        VoiceCreditsView {
            references: root.references
        }
    }

    // The navigation bar: the title and Done on the list, the way back on a pushed page (which
    // shows its own heading).
    NavigationStack {
        id: navigation
        anchors.fill: parent
        name: "settings"
        title: root.title
        titleStackPagesOnly: true
        backLabel: root.title
        trailing: [
            T.AbstractButton {
                objectName: "settings.done"
                implicitWidth: doneText.implicitWidth + rightPadding
                implicitHeight: 44
                rightPadding: 8
                Accessible.name: doneText.text
                contentItem: Text {
                    id: doneText
                    text: "Done"
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: TextStyle.body
                    font.weight: Font.DemiBold
                    color: root.colors.accent
                }
                onClicked: root.done()
            }
        ]
        onRootShown: settings.appear()

        Flickable {
            id: flick
            objectName: "settings.list"
            anchors.fill: parent
            contentHeight: list.implicitHeight + 32
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: list
                x: 16
                y: 8
                width: flick.width - 32
                spacing: 24

                // 1. Language
                ListSection {
                    objectName: "settings.section.language"
                    width: list.width
                    header: "Language"
                    footer: "Each learning language keeps its own level, progress and race points. The app follows the device language."
                    ListRow {
                        objectName: "settings.learnLanguage"
                        title: "Learning language"
                        value: settings.learnLanguageName
                        tappable: true
                        separator: settings.showsAppSettings
                        onClicked: root.showLanguages = true
                    }
                    ListRow {
                        objectName: "settings.appLanguage"
                        visible: settings.showsAppSettings
                        height: visible ? implicitHeight : 0
                        symbol: "globe"
                        title: "App language (device settings)"
                        tappable: true
                        separator: false
                        onClicked: settings.openAppSettings()
                    }
                }

                // 2. Package, native language, level, level test, grammar translations
                ListSection {
                    objectName: "settings.section.learning"
                    width: list.width
                    Item {
                        width: parent.width
                        height: setupBlock.implicitHeight + 24
                        SetupView {
                            id: setupBlock
                            x: 16
                            y: 12
                            width: parent.width - 32
                            readiness: root.readiness
                            intro: false
                            packageOnly: false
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
                    ListRow {
                        objectName: "settings.language"
                        symbol: "globe"
                        title: "Native language"
                        detail: settings.nativeLanguageText
                        tappable: true
                        chevron: true
                        onClicked: root.push(nativeLanguagePage, {})
                    }
                    MenuPickerRow {
                        objectName: "settings.level"
                        symbol: "chart.bar.fill"
                        title: "Your level"
                        detail: "Your path and examples follow this level"
                        labels: settings.levels
                        values: settings.levels
                        value: settings.learnerLevel
                        onChosen: value => settings.learnerLevel = value
                    }
                    ListRow {
                        objectName: "settings.placement"
                        symbol: "checklist"
                        title: "Level test"
                        tappable: true
                        chevron: true
                        onClicked: root.push(placementPage, {})
                    }
                    SettingsToggleRow {
                        objectName: "settings.grammarTranslations"
                        symbol: "character.bubble"
                        title: "Translations in grammar"
                        detail: "Sentences and explanations in your language, up to B1"
                        checked: settings.grammarTranslations
                        separator: false
                        onToggled: on => settings.grammarTranslations = on
                    }
                }

                // 3. Microphone
                ListSection {
                    objectName: "settings.section.microphone"
                    width: list.width
                    header: "Microphone"
                    footer: "Automatic: the app listens by itself and notices when you stop. Hold: speak while your finger is on the microphone. You can also switch right next to the microphone. Next word: after a right answer the button fills up and the next word comes by itself; hold the button to stay."
                    Item {
                        width: parent.width
                        height: 52
                        SegmentedPicker {
                            objectName: "settings.microphone"
                            x: 16
                            width: parent.width - 32
                            anchors.verticalCenter: parent.verticalCenter
                            title: "Microphone"
                            labels: ["Automatic", "Hold"]
                            currentIndex: settings.autoMic ? 0 : 1
                            onChosen: index => settings.autoMic = index === 0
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
                    SettingsToggleRow {
                        objectName: "settings.autoAdvance"
                        title: "Go on to the next word automatically"
                        checked: settings.autoAdvance
                        separator: false
                        onToggled: on => settings.autoAdvance = on
                    }
                }

                // 4. Recordings
                ListSection {
                    objectName: "settings.section.recordings"
                    width: list.width
                    header: "Your recordings"
                    footer: "Older attempts are deleted automatically so your device does not fill up: at most 300 recordings and about 100 MB."
                    MenuPickerRow {
                        objectName: "settings.perWord"
                        title: "Keep per word"
                        labels: ["Last 3 attempts", "Last 10 attempts"]
                        values: [3, 10]
                        value: settings.perWord
                        onChosen: value => settings.perWord = value
                    }
                    ListRow {
                        objectName: "settings.recordings"
                        title: "Recordings"
                        value: settings.recordingsText
                    }
                    ListRow {
                        objectName: "settings.deleteAll"
                        title: "Delete all recordings"
                        tappable: true
                        destructive: true
                        separator: false
                        enabled: settings.hasRecordings
                        onClicked: settings.requestDeleteAll()
                    }
                }

                // 5. Driver
                ListSection {
                    objectName: "settings.section.driver"
                    width: list.width
                    header: "Sound road: driver"
                    Item {
                        width: parent.width
                        height: 52
                        SegmentedPicker {
                            objectName: "settings.driver"
                            x: 16
                            width: parent.width - 32
                            anchors.verticalCenter: parent.verticalCenter
                            title: "Driver"
                            labels: ["Anna", "Murat", "Frau Berg"]
                            currentIndex: settings.driverSprite - 1
                            onChosen: index => settings.driverSprite = index + 1
                        }
                    }
                }

                // 6. Reference tempo
                ListSection {
                    objectName: "settings.section.tempo"
                    width: list.width
                    header: "Reference tempo"
                    footer: "Applies everywhere: Practice, Speak and the road. On the road you can also tap the tempo next to the word."
                    Item {
                        width: parent.width
                        height: 52
                        SpeedPicker {
                            x: 16
                            width: parent.width - 32
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }

                // 7. System voice
                ListSection {
                    objectName: "settings.section.voices"
                    width: list.width
                    header: "System voice for your own words"
                    footer: "Built-in words, sentences and dialogs play the voices of the language package. The system voice speaks words and sentences you type yourself and any line the package has no voice for. Tap a voice to hear a sample."
                    Repeater {
                        model: settings.voices
                        T.AbstractButton {
                            id: voiceRow
                            required property int index
                            required property string identifier
                            required property string name
                            required property string caption
                            required property bool chosen
                            objectName: "settings.voice." + index
                            // Unparented while a new container replaces the sheet's stores.
                            width: parent ? parent.width : 0
                            implicitHeight: voiceTexts.implicitHeight + 20
                            Accessible.name: name + ", " + caption
                            Accessible.checkable: true
                            Accessible.checked: chosen
                            onClicked: settings.chooseVoice(identifier)

                            contentItem: Item {
                                Column {
                                    id: voiceTexts
                                    x: 16
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: parent.width - 64
                                    spacing: 2
                                    Text {
                                        width: parent.width
                                        text: voiceRow.name
                                        elide: Text.ElideRight
                                        font.pixelSize: TextStyle.body
                                        // The system's own label colour, not the theme's ink.
                                        color: root.colors.dark ? "white" : "black"
                                    }
                                    Text {
                                        width: parent.width
                                        text: voiceRow.caption
                                        font.pixelSize: TextStyle.caption
                                        color: root.colors.inkSecondary
                                    }
                                }
                                SymbolImage {
                                    objectName: "settings.voice." + voiceRow.index + ".check"
                                    anchors.right: parent.right
                                    anchors.rightMargin: 16
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: voiceRow.chosen
                                    name: "checkmark"
                                    size: TextStyle.body
                                    // The system's accent colour, not the theme's.
                                    color: systemPalette.highlight
                                }
                                Rectangle {
                                    visible: voiceRow.index < settings.voices.count - 1
                                    anchors.left: parent.left
                                    anchors.leftMargin: 16
                                    anchors.right: parent.right
                                    anchors.bottom: parent.bottom
                                    height: 0.5
                                    color: root.colors.border
                                }
                            }
                            background: PressTint {
                                pressed: voiceRow.pressed
                                pressedOpacity: 0.06
                                color: root.colors.ink
                            }
                        }
                    }
                }

                // 8. Videos
                VideosSettingsSection {
                    width: list.width
                    models: root.models
                    vocabulary: root.vocabulary
                }

                // 9. Help
                ListSection {
                    objectName: "settings.section.help"
                    width: list.width
                    header: "Help"
                    footer: "Creates a text file with the app version, device, language package status and the last hour of the app’s log – no recordings, no own words. It is saved on this device and its folder opens, so you can send it by mail."
                    ListRow {
                        objectName: "settings.report"
                        symbol: "exclamationmark.bubble"
                        title: "Report a problem"
                        detail: settings.reportNote
                        tappable: true
                        separator: false
                        onClicked: settings.reportProblem()
                    }
                }

                // 10. About
                ListSection {
                    objectName: "settings.section.about"
                    width: list.width
                    ListRow {
                        objectName: "settings.about"
                        symbol: "info.circle"
                        title: "About Quendal"
                        tappable: true
                        chevron: true
                        separator: false
                        onClicked: root.push(aboutPage, {})
                    }
                }
            }
        }
    }

    SystemPalette {
        id: systemPalette
        colorGroup: SystemPalette.Active
    }

    ConfirmationSheet {
        objectName: "settings.confirmDeleteAll"
        shown: settings.confirmDeleteAll
        title: "Delete all recordings? Your progress and words stay."
        actionText: "Delete"
        onConfirmed: settings.confirmDeletion()
        onCancelled: settings.confirmDeleteAll = false
    }

    // The learning-language chooser, as a sheet over this one; closing it changes nothing.
    BoundLoader {
        objectName: "settings.languages"
        anchors.fill: parent
        active: root.showLanguages
        focus: active
        sourceComponent: LanguageChoiceSheet {
            closeName: "settings.languages.close"
            settings: root.model.store
            focus: true
            Keys.onEscapePressed: root.showLanguages = false
            onClosed: root.showLanguages = false
        }
    }
}
