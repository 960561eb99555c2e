pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A grammar round opened without a completion (from the topic list or the Learn home): the
// round of `topicId`; its "Done" asks the host to close it (`closed`).
//
//   GrammarTopicPage { env: learn; topicId: "artikel" }
Item {
    id: root

    // The Learn tab's environment the round runs in.
    required property LearnEnvironment env
    property string topicId
    property ThemePalette colors: Theme.colors

    signal closed()

    implicitWidth: 390
    implicitHeight: 844

    GrammarRoundModel {
        id: round
        env: root.env
        topicId: root.topicId
        Component.onCompleted: open()
        onFinished: root.closed()
    }

    BoundLoader {
        anchors.fill: parent
        active: round.loaded
        sourceComponent: GrammarRoundView {
            exercise: round
            readiness: root.env.readiness
        }
    }
}
