pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC
import Quendal

// The level test: one grammar question at a time with its options, the verdict and Next once
// answered, then the level found with the score per level and Continue. Without a card to ask
// it says so and leaves the level as it is. Behind the level test's requirement: while the
// learning language's content is not installed, the needs-package notice stands in its place
// (the cards come with the package), and the test is built once it arrives.
//
//   PlacementView { content: stores.content; sentences: stores.sentences; settings: env.settings; readiness: stores.readiness; onDismissRequested: stack.pop() }
//   PlacementView { content: …; sentences: …; settings: …; reportsDone: true; onDone: level => push("setup") } // the welcome
Rectangle {
    id: root
    objectName: "placement"

    // The grammar cards the test asks and the clips of their sentences; without content no test
    // is available.
    property ContentStore content: null
    property SentenceLibrary sentences: null
    // The settings store the level found is kept in.
    required property QtObject settings
    // Gates the test on the package's content and fetches the sentence packs of the levels it
    // reaches; none: the test opens at once and fetches nothing.
    property Readiness readiness: null
    // Continue reports the level through `done` instead of asking to be dismissed.
    property bool reportsDone: false
    property ThemePalette colors: Theme.colors
    readonly property PlacementViewModel model: test
    readonly property string title: "Level test"

    // The level the test stored ("A1" … "C1"); the stored one when no test was available.
    signal done(string level)
    // Continue without a completion: the host pops the screen.
    signal dismissRequested()

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    PlacementViewModel {
        id: test
        content: root.content
        sentences: root.sentences
        readiness: root.readiness
        settings: root.settings
        onCompleted: level => root.reportsDone ? root.done(level) : root.dismissRequested()
    }
    RequirementGateModel {
        id: gate
        readiness: root.readiness
        area: "placement"
        onOpensChanged: root.start()
    }
    // The test is built only while it can be taken: before the package's content it would find
    // no card and say there is no test.
    function start() {
        if (root.visible && gate.opens)
            test.appear()
    }
    Component.onCompleted: start()
    Component.onDestruction: test.disappear()
    onVisibleChanged: visible ? start() : test.disappear()

    // Waiting: the test is being built.
    QQC.BusyIndicator {
        objectName: "placement.waiting"
        anchors.centerIn: parent
        visible: gate.opens && test.stage === PlacementViewModel.Waiting
        running: visible
        palette.dark: root.colors.inkSecondary
        palette.text: root.colors.inkSecondary
    }

    // Question.
    Item {
        objectName: "placement.question"
        anchors.fill: parent
        visible: test.stage === PlacementViewModel.Question

        Column {
            id: header
            objectName: "placement.header"
            x: 20
            y: 12
            width: parent.width - 40
            spacing: 8
            Accessible.role: Accessible.Grouping
            Accessible.name: test.counter + ", " + test.level

            ProgressBar {
                width: parent.width
                height: 6
                value: test.progress
                tint: root.colors.accent
            }
            Item {
                width: parent.width
                implicitHeight: counter.implicitHeight
                Text {
                    id: counter
                    objectName: "placement.counter"
                    text: test.counter
                    font.pixelSize: TextStyle.footnote
                    font.weight: Font.DemiBold
                    color: root.colors.inkSecondary
                }
                Text {
                    objectName: "placement.level"
                    anchors.right: parent.right
                    text: test.level
                    font.pixelSize: TextStyle.footnote
                    font.weight: Font.Bold
                    color: root.colors.accent
                }
            }
        }

        Flickable {
            id: flick
            anchors { left: parent.left; right: parent.right; top: header.bottom; topMargin: 16; bottom: answers.top; bottomMargin: 12 }
            contentHeight: card.implicitHeight + 8
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: card
                width: Math.min(flick.width - 40, 640)
                x: (flick.width - width) / 2
                spacing: 14

                CardModifier {
                    width: parent.width
                    padding: 16
                    radius: 20
                    Text {
                        objectName: "placement.text"
                        width: card.width - 32
                        text: test.text
                        wrapMode: Text.Wrap
                        font.pixelSize: TextStyle.title3
                        font.weight: Font.DemiBold
                        color: root.colors.ink
                    }
                }
                Text {
                    objectName: "placement.prompt"
                    width: parent.width
                    text: test.prompt
                    wrapMode: Text.Wrap
                    font.pixelSize: TextStyle.subheadline
                    color: root.colors.inkSecondary
                }
                AnswerVerdict {
                    visible: test.answered
                    width: parent.width
                    correct: test.pickedRight
                }
            }
        }

        Column {
            id: answers
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 20 }
            spacing: 10

            Repeater {
                model: test.options
                AnswerButtonStyle {
                    required property int index
                    required property string modelData
                    objectName: "placement.answer." + index
                    width: answers.width
                    text: modelData
                    font.pixelSize: TextStyle.body
                    font.weight: Font.DemiBold
                    enabled: !test.answered
                    answerState: test.answered ? test.optionState(index) : "idle"
                    onClicked: test.pick(index)
                }
            }
            AutoAdvanceButton {
                objectName: "placement.next"
                visible: test.answered
                width: parent.width
                title: "Next"
                armed: test.answered
                duration: 1.2
                onTriggered: test.advance()
            }
        }
    }

    // Result, or no test available.
    Item {
        objectName: test.stage === PlacementViewModel.Result ? "placement.result" : "placement.unavailable"
        anchors.fill: parent
        visible: test.stage === PlacementViewModel.Result || test.stage === PlacementViewModel.Unavailable
        Accessible.role: Accessible.Grouping
        Accessible.name: resultTitle.text

        Column {
            anchors.centerIn: parent
            anchors.verticalCenterOffset: -40
            width: Math.min(parent.width - 40, 640)
            spacing: 12

            SymbolImage {
                anchors.horizontalCenter: parent.horizontalCenter
                name: test.stage === PlacementViewModel.Result ? "chart.bar.fill" : "checklist"
                size: 52
                color: test.stage === PlacementViewModel.Result ? root.colors.accent : root.colors.inkTertiary
            }
            Text {
                id: resultTitle
                objectName: "placement.result.title"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: test.stage === PlacementViewModel.Result ? test.resultTitle : "No level test available"
                font.pixelSize: TextStyle.title2
                font.weight: Font.Bold
                color: root.colors.ink
            }
            Text {
                objectName: "placement.result.detail"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: test.stage === PlacementViewModel.Result ? test.resultDetail
                    : "This learning language has no level test yet. Your level stays as it is; you can pick it in the settings."
                font.pixelSize: TextStyle.body
                color: root.colors.inkSecondary
            }
            Text {
                objectName: "placement.score"
                visible: test.stage === PlacementViewModel.Result
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: test.scoreLine
                font.pixelSize: TextStyle.footnote
                color: root.colors.inkTertiary
            }
        }
        PrimaryButtonStyle {
            objectName: "placement.done"
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 20 }
            text: "Continue"
            onClicked: test.complete()
        }
    }

    BoundLoader {
        anchors.fill: parent
        active: !gate.opens
        sourceComponent: NeedsPackageView {
            readiness: root.readiness
            area: "placement"
        }
    }
}
