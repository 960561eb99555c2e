import QtQuick
import QtQuick.Templates as T
import Quendal

// The five tabs over the service container's stores, the first-run welcome on top of them, and
// the package kept moving (see RootViewModel). A tab's content is made the first time it is chosen.
// The settings screens are the root's: a tab asks for one with a signal, and its sheet covers that
// tab's pages (not the tab bar) until its Done.
//
//   RootView { models: app.models; readiness: app.readiness; words: app.words; learn: app.learn; road: app.road; onContentArrived: app.rebuildServices() }
Rectangle {
    id: view
    objectName: "rootView"

    required property QtObject models
    required property Readiness readiness
    // The Words, Progress and Speak tabs' environment.
    required property WordsEnvironment words
    // The Play tab's environment.
    property PlayEnvironment play: null
    // The Learn tab's environment.
    required property LearnEnvironment learn
    // The road's play screen's environment, for the roads the Learn tab opens.
    required property RoadEnvironment road
    property ThemePalette colors: Theme.colors
    readonly property RootViewModel model: root
    // The tab whose settings sheet is up; "" for none.
    property string settingsArea: ""
    property bool showLanguages: false
    // The chosen tab's top page takes the whole screen (a running race).
    property bool tabBarHidden: false
    // Set once the view model has appeared: only then is it known whether the welcome shows, and
    // a tab made before would be built under it for nothing.
    property bool appeared: false

    // New package content has arrived: the service container is to be rebuilt.
    signal contentArrived()
    // The package check of the current readiness has ended.
    signal packageCheckEnded()

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    RootViewModel {
        id: root
        models: view.models
        readiness: view.readiness
        onContentArrived: view.contentArrived()
        onPackageCheckEnded: view.packageCheckEnded()
    }
    Component.onCompleted: {
        root.appear()
        view.appeared = true
    }

    // Each tab's file (beside this one), loaded the first time the tab is chosen: the QML of a tab
    // not chosen yet is not even compiled, which keeps the tabs' screens out of the start.
    readonly property var tabFiles: ({
        way: "WayTab.qml", play: "PlayTab.qml", practice: "PracticeTab.qml", words: "WordsTab.qml", progress: "ProgressTab.qml"
    })

    Item {
        id: pages
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: view.tabBarHidden ? parent.bottom : bar.top }

        Repeater {
            model: root.tabs
            delegate: Loader {
                id: tabContent
                required property string area
                readonly property bool selected: area === root.area
                anchors.fill: parent
                visible: selected
                // Not under the welcome: the tabs it covers are built anew once it ends.
                active: (selected && view.appeared && !root.showWelcome) || status !== Loader.Null
                Component.onCompleted: setSource(Qt.resolvedUrl(view.tabFiles[area]), { shell: tabShell })

                Binding {
                    when: tabContent.selected
                    target: view
                    property: "tabBarHidden"
                    value: view.hidesTabBar(tabContent.item)
                }
            }
        }
    }

    TabShell {
        id: tabShell
        learn: view.learn
        play: view.play
        words: view.words
        road: view.road
        onVoiceSettingsRequested: area => view.settingsArea = area
        onLanguageChoiceRequested: view.showLanguages = true
    }

    // The settings sheet over the tab that asked for it, hidden while another tab is chosen.
    VoiceSettingsSheet {
        objectName: "settings.sheet"
        anchors.fill: pages
        visible: view.settingsArea === root.area
        shown: view.settingsArea !== ""
        stores: view.words.stores
        onClosed: view.settingsArea = ""
    }

    // The learning-language chooser over the Learn tab; a choice closes it (and the new container
    // rebuilds the tabs).
    Loader {
        objectName: "languages.sheet"
        anchors.fill: pages
        visible: root.area === "way"
        active: view.showLanguages
        sourceComponent: LanguageChoiceSheet {
            closeName: "languages.close"
            settings: view.learn.settings
            onClosed: view.showLanguages = false
        }
    }

    function hidesTabBar(content): bool {
        return !!content && content.hidesTabBar === true
    }

    Rectangle {
        id: bar
        objectName: "tabBar"
        visible: !view.tabBarHidden
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 58
        color: view.colors.card

        Rectangle {
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: 1
            color: view.colors.border
        }

        Row {
            anchors.fill: parent
            anchors.topMargin: 1
            Repeater {
                model: root.tabs
                delegate: T.AbstractButton {
                    id: tab
                    required property string area
                    required property string title
                    required property string symbol
                    required property int badge
                    readonly property color tint: tab.checked ? view.colors.accent : view.colors.inkSecondary

                    objectName: "tab." + area + ".button"
                    width: bar.width / 5
                    height: bar.height - 1
                    checkable: true
                    checked: root.area === area
                    onClicked: root.area = area
                    Accessible.role: Accessible.PageTab
                    Accessible.name: title

                    contentItem: Item {
                        SymbolImage {
                            id: symbolImage
                            anchors.horizontalCenter: parent.horizontalCenter
                            y: 7
                            name: tab.symbol
                            size: TextStyle.title3
                            color: tab.tint
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            anchors.top: symbolImage.bottom
                            anchors.topMargin: 1
                            text: tab.title
                            font.pixelSize: TextStyle.caption2
                            font.weight: Font.Medium
                            color: tab.tint
                            elide: Text.ElideRight
                            width: Math.min(implicitWidth, tab.width - 4)
                        }
                        Rectangle {
                            objectName: "tab." + tab.area + ".badge"
                            visible: tab.badge > 0
                            x: parent.width / 2 + 6
                            y: 3
                            width: Math.max(height, badgeText.implicitWidth + 8)
                            height: 18
                            radius: height / 2
                            color: view.colors.danger
                            Text {
                                id: badgeText
                                anchors.centerIn: parent
                                text: tab.badge
                                font.pixelSize: TextStyle.caption2
                                font.weight: Font.DemiBold
                                color: "white"
                            }
                        }
                    }
                }
            }
        }
    }

    // The welcome sheet covers the tabs until its own flow ends it; no key or gesture closes it.
    Loader {
        id: welcome
        anchors.fill: parent
        active: root.showWelcome
        focus: active
        sourceComponent: Rectangle {
            color: view.colors.background
            focus: true
            WelcomeView {
                anchors.fill: parent
                env: view.words
                onClosed: root.dismissWelcome()
            }
            // Taps stay on the sheet.
            MouseArea { anchors.fill: parent; z: -1 }
        }
    }
}
