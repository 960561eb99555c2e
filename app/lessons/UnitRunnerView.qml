pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// One unit, block by block: the unit's title and the silent-mode switch on top, the block header,
// the running block's screen (a lesson, a review, an exercise screen, or a message that goes on by
// itself after 1.2 s), and "Unit done" at the end. Behind the unit area's package gate; the run
// survives the gate closing and opening. `closed` when "Done" is tapped (the runner is popped).
//
//   UnitRunnerView { env: learn; unitId: "a1-u1"; level: "A1"; readiness: app.readiness; onClosed: stack.pop() }
SoundScreenFrame {
    id: root
    objectName: "unitRunner"

    // The Learn tab's environment the unit and its blocks run in.
    required property LearnEnvironment env
    property string unitId
    property string level: "A1"
    // The run's model; made and opened here unless the screen is given one.
    property UnitRunnerModel runner: ownRunner

    signal closed()

    settings: root.env ? root.env.settings : null

    UnitRunnerModel {
        id: ownRunner
        env: root.env
        unitId: root.unitId
        level: root.level
    }
    Connections {
        target: root.runner
        function onClosed() { root.closed() }
    }
    Component.onCompleted: if (root.runner === ownRunner) ownRunner.open()

    title: root.runner.title
    area: "unit"
    content: Component {
        Item {
            LessonFlowHeader {
                id: header
                objectName: "unit.header"
                visible: !root.runner.finished && root.runner.show !== UnitRunnerModel.None
                width: parent.width
                segments: root.runner.segments
                line: root.runner.blockLine
                hasSkip: false
            }

            // The running block's screen, made anew for every block.
            BoundLoader {
                id: block
                property int serial: -1
                anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }
                visible: !root.runner.finished
                function load() {
                    if (serial === root.runner.blockSerial)
                        return
                    serial = root.runner.blockSerial
                    sourceComponent = null
                    const show = root.runner.show
                    if (show === UnitRunnerModel.Screen)
                        setSource(root.runner.screenUrl, { env: root.env, contentId: root.runner.contentId, silent: root.silentMode.on })
                    else
                        sourceComponent = show === UnitRunnerModel.Lesson ? lessonBlock
                                        : show === UnitRunnerModel.Review ? reviewBlock
                                        : show === UnitRunnerModel.Message ? messageBlock : null
                }
                Component.onCompleted: load()
                Connections {
                    target: root.runner
                    function onBlockChanged() { block.load() }
                }
                // An exercise screen follows the switch and reports its end. Only an exercise
                // screen is told: a message block's item has no such property.
                Connections {
                    target: root.silentMode
                    function onChanged() {
                        if (root.runner.show === UnitRunnerModel.Screen && block.item !== null && "silent" in block.item)
                            block.item.silent = root.silentMode.on
                    }
                }
                Connections {
                    target: root.runner.show === UnitRunnerModel.Screen ? block.item : null
                    ignoreUnknownSignals: true
                    function onFinished() { root.runner.blockFinished() }
                }
            }
            Component {
                id: lessonBlock
                LessonFlowView {
                    env: root.env
                    lessonId: root.runner.lessonId
                    includesDrive: false
                    silent: root.silentMode.on
                    unitRunner: root.runner
                    readiness: root.readiness
                    onFinished: root.runner.blockFinished()
                }
            }
            Component {
                id: reviewBlock
                ReviewBlockView {
                    env: root.env
                    silent: root.silentMode.on
                    unitRunner: root.runner
                    onFinished: root.runner.blockFinished()
                }
            }
            Component {
                id: messageBlock
                Item {
                    Column {
                        objectName: "unit.message"
                        anchors.centerIn: parent
                        width: parent.width - 40
                        spacing: 16
                        Text {
                            objectName: "unit.messageText"
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.WordWrap
                            text: root.runner.message
                            font.pixelSize: TextStyle.headline
                            font.weight: Font.DemiBold
                            color: root.colors.inkSecondary
                        }
                        AutoAdvanceButton {
                            objectName: "unit.next"
                            width: parent.width
                            title: qsTr("Next")
                            armed: true
                            duration: root.runner.messageSeconds
                            onTriggered: root.runner.advance()
                        }
                    }
                }
            }

            // The unit's done screen.
            Column {
                objectName: "unit.doneScreen"
                visible: root.runner.finished
                anchors.centerIn: parent
                width: parent.width - 40
                spacing: 18
                SymbolImage {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "checkmark.seal.fill"
                    size: 56
                    color: root.colors.gold
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Unit done")
                    font.pixelSize: TextStyle.title
                    font.weight: Font.Black
                    color: root.colors.ink
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: root.runner.title
                    font.pixelSize: TextStyle.title3
                    color: root.colors.inkSecondary
                }
                PrimaryButtonStyle {
                    objectName: "unit.done"
                    width: parent.width
                    text: qsTr("Done")
                    onClicked: root.runner.close()
                }
            }
        }
    }
}
