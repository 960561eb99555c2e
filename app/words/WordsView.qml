pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The Words tab: behind the gate of the area "words", a navigation stack whose root is the word
// list (WordsListPage over WordsViewModel). A word opens its page (WordDetailView) and from there
// its practice and recordings; "Topics & lessons" opens the worlds list and a world; the gear
// asks for the settings sheet, which the root view opens. The tab answers the requests below itself (sheets over the tab,
// screens pushed onto its stack) and announces them too:
//
//   addWordRequested()            the add-word sheet (also the launch setting "QuendalSheet" = "add")
//   createWithAiRequested()       the AI-chat import sheet ("QuendalSheet" = "import"); once it
//                                 has saved, importSaved() shows the own words
//   editWordRequested(text)       the edit sheet for the own word with this text
//   ownLessonRequested(lesson)    the lesson of new own words: {id, topic, number, words}
//   practiseWordsRequested(words) the practice of a word list, from its first word
//   customRoadsRequested()        the road list, opened at the learner's own roads
//   lessonRequested(lessonId)     a lesson tapped in a world of "Topics & lessons"
//   voiceSettingsRequested()      the settings sheet (the root view opens it)
//
// The root view hands it the service container's environment:
//
//   WordsView { env: view.words; road: view.road }
Rectangle {
    id: root
    objectName: "tab.words"

    required property WordsEnvironment env
    // The road's play screen's environment, for the learner's own roads.
    required property RoadEnvironment road
    // While the road runs, the root view hides its tab bar.
    readonly property bool hidesTabBar: stackHidesTabBar(gate.contentItem)
    // Null only in a view made without its environment, which is refused once made: its
    // bindings then read nothing rather than fail.
    readonly property WordsStores stores: env ? env.stores : null
    property ThemePalette colors: Theme.colors
    readonly property WordsViewModel model: words
    // The navigation stack while the gate is open; null otherwise.
    readonly property NavigationStack stack: gate.contentItem
    // The sheet over the tab: "word" (the own-word sheet for `sheetWord`, "" for a new word),
    // "import", or "" for none.
    property string sheet: ""
    property string sheetWord: ""

    signal addWordRequested()
    signal createWithAiRequested()
    signal editWordRequested(string text)
    signal ownLessonRequested(var lesson)
    signal practiseWordsRequested(var words)
    signal customRoadsRequested()
    signal lessonRequested(string lessonId)
    signal voiceSettingsRequested()

    onAddWordRequested: root.presentSheet("word", "")
    onEditWordRequested: text => root.presentSheet("word", text)
    onCreateWithAiRequested: root.presentSheet("import", "")
    onLessonRequested: lessonId => root.push(lessonPage, { lessonId: lessonId })
    onOwnLessonRequested: lesson => root.push(lessonPage, { lesson: lesson })
    onPractiseWordsRequested: words => root.push(practicePage, { words: words, startIndex: 0 })
    onCustomRoadsRequested: root.push(roadPage, {})

    // An AI-chat import has been saved: the list shows the own words.
    function importSaved() { words.importSaved() }
    // Opens a word's page over the list.
    function openWord(word) { root.push(detailPage, { stores: root.stores, word: word }) }
    function push(component, properties) {
        if (root.stack)
            root.stack.push(component, properties)
    }
    function presentSheet(kind, word) {
        root.sheetWord = word
        root.sheet = kind
    }

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    WordsViewModel {
        id: words
        stores: root.stores
        env: root.env
        onAddWordRequested: root.addWordRequested()
        onCreateWithAiRequested: root.createWithAiRequested()
    }

    Component {
        id: detailPage
        WordDetailView {
            env: root.env
            onEditRequested: text => root.editWordRequested(text)
        }
    }
    Component {
        id: lessonPage
        LessonFlowView {
            id: lessonScreen
            env: root.env.learn
            readiness: root.stores.readiness
            onFinished: root.stack.popTo(lessonScreen)
        }
    }
    Component {
        id: roadPage
        RoadLevelsView {
            env: root.road
            part: RoadLevelsModel.Custom
        }
    }
    Component {
        id: practicePage
        TopicPracticeView { env: root.env }
    }
    Component {
        id: worldsPage
        WorldsListView {
            onWorldRequested: id => root.stack.push(worldPage, {
                vocabulary: root.stores.vocabulary, learning: root.stores.learning, worldId: id
            })
        }
    }
    Component {
        id: worldPage
        WorldView {
            onLessonRequested: id => root.lessonRequested(id)
        }
    }

    function stackHidesTabBar(stack): bool {
        return !!stack && stack.topHidesTabBar === true
    }

    RequirementGate {
        id: gate
        anchors.fill: parent
        readiness: root.stores ? root.stores.readiness : null
        area: "words"
        content: Component {
            NavigationStack {
                id: navigation
                name: "wordsStack"
                title: "Words"
                trailing: [
                    SettingsToolbarButton {
                        onClicked: root.voiceSettingsRequested()
                    }
                ]

                WordsListPage {
                    anchors.fill: parent
                    model: words
                    stores: root.stores
                    onWordOpened: word => root.openWord(word)
                    onAddRequested: root.addWordRequested()
                    onCreateWithAiRequested: root.createWithAiRequested()
                    onWorldsRequested: navigation.push(worldsPage, {
                        vocabulary: root.stores.vocabulary, learning: root.stores.learning
                    })
                    onOwnLessonRequested: root.ownLessonRequested(words.ownLesson())
                    onOwnPracticeRequested: root.practiseWordsRequested(words.ownPracticeWords())
                    onRoadRequested: root.customRoadsRequested()
                }
            }
        }
    }

    // The own-word or import sheet over the tab until it closes.
    BoundLoader {
        objectName: "words.sheet"
        anchors.fill: parent
        active: root.sheet !== ""
        sourceComponent: root.sheet === "import" ? importSheet : wordSheet
    }
    Component {
        id: wordSheet
        OwnWordSheet {
            env: root.env
            existingText: root.sheetWord
            onClosed: root.sheet = ""
            // Taps stay on the sheet.
            MouseArea { anchors.fill: parent; z: -1 }
        }
    }
    Component {
        id: importSheet
        WordImportSheet {
            env: root.env
            onClosed: saved => {
                if (saved)
                    root.importSaved()
                root.sheet = ""
            }
            MouseArea { anchors.fill: parent; z: -1 }
        }
    }
}
