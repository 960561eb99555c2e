import QtQuick
import Quendal

// One lesson on one screen: the header over the running step's view, the road while driving,
// and the done screen with the stars, the words and "Done". Behind the lesson area's package gate.
// The done screen's button is `finished`: the unit runner moves on, the Learn tab pops the lesson.
//
//   LessonFlowView { env: learn; lessonId: "greetings-1"; includesDrive: true; readiness: app.readiness; onFinished: stack.pop() }
//   LessonFlowView { lesson: { id: "own-1", topic: "own", number: 1, words: ["Zug"] }; … }   // own words
Rectangle {
    id: root
    objectName: "lessonFlow"

    // The Learn tab's environment the lesson runs in.
    required property LearnEnvironment env
    property string lessonId
    // The lesson itself, {id, topic, number, words}, for one the vocabulary does not hold; wins
    // over lessonId.
    property var lesson: null
    property bool includesDrive: true
    property bool silent: false
    property Readiness readiness: null
    property ThemePalette colors: Theme.colors
    // The unit runner (a UnitRunnerModel) that runs the lesson as a block; null: the environment's stores.
    property QtObject unitRunner: null
    // The lesson's model; made and opened here unless the screen is given one.
    property LessonFlowModel flow: ownFlow
    readonly property string title: flow.title

    signal finished()

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    LessonFlowModel {
        id: ownFlow
        env: root.env
        lessonId: root.lessonId
        includesDrive: root.includesDrive
        silent: root.silent
    }
    Connections {
        target: root.flow
        function onFinished() { root.finished() }
    }
    Component.onCompleted: {
        if (root.flow !== ownFlow)
            return
        if (root.unitRunner)
            ownFlow.openForUnit(root.unitRunner)
        else if (root.lesson)
            ownFlow.openLesson(root.lesson)
        else
            ownFlow.open()
    }
    Component.onDestruction: if (root.flow) root.flow.disappear()

    RequirementGate {
        anchors.fill: parent
        readiness: root.readiness
        area: "lesson"
        content: Component {
            Item {
                LessonFlowHeader {
                    id: header
                    objectName: "lesson.header"
                    visible: root.flow.step !== LessonFlowModel.Drive
                    width: parent.width
                    segments: root.flow.segments
                    line: root.flow.stepLine
                    showsSkip: !root.flow.done
                    onSkip: root.flow.advance()
                }

                // The running step's view, made anew for each step's model.
                Loader {
                    id: stepView
                    property QtObject model: null
                    anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }
                    function load() {
                        if (item && model === root.flow.stepModel)
                            return
                        sourceComponent = undefined
                        model = root.flow.stepModel
                        const step = root.flow.step
                        sourceComponent = !model ? null
                                        : step === LessonFlowModel.Learn ? learnView
                                        : step === LessonFlowModel.Listen ? listenView
                                        : step === LessonFlowModel.Article ? articleView
                                        : step === LessonFlowModel.Recall ? recallView : null
                    }
                    Component.onCompleted: load()
                    Connections {
                        target: root.flow
                        function onStepChanged() { stepView.load() }
                    }
                }
                Component { id: learnView; LearnCardsView { step: stepView.model; colors: root.colors } }
                Component { id: listenView; ListenChooseView { step: stepView.model; colors: root.colors } }
                Component { id: articleView; ArticleStepView { step: stepView.model; colors: root.colors } }
                Component {
                    id: recallView
                    RecallStepView { step: stepView.model; languageName: root.flow.languageName; colors: root.colors }
                }

                // The road: its own screen, or a waiting page while it has none.
                Loader {
                    id: roadView
                    anchors.fill: parent
                    active: root.flow.step === LessonFlowModel.Drive && root.flow.road !== null
                    onActiveChanged: {
                        if (active && String(root.flow.road.screen) !== "")
                            setSource(root.flow.road.screen, { road: root.flow.road })
                        else if (active)
                            sourceComponent = roadWaiting
                    }
                }
                Component {
                    id: roadWaiting
                    Rectangle {
                        objectName: "lesson.drive"
                        color: root.colors.background
                        SymbolImage {
                            anchors.centerIn: parent
                            name: "flag.checkered"
                            size: 44
                            color: root.colors.inkTertiary
                        }
                    }
                }

                LessonFlowDone {
                    anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }
                    visible: root.flow.done
                    flow: root.flow
                }
            }
        }
    }
}
