pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A unit's grammar block: the round on the topic `contentId`.
ExerciseBlock {
    id: root
    objectName: "block.grammar"
    exercise: GrammarRoundModel { env: root.env; topicId: root.contentId }
    view: Component { GrammarRoundView { exercise: root.exercise; colors: root.colors } }
}
