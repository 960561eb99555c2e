pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A unit's reading block: the reading text `contentId`.
ExerciseBlock {
    id: root
    objectName: "block.reading"
    exercise: ReadingModel { env: root.env; textId: root.contentId }
    view: Component { ReadingView { exercise: root.exercise; colors: root.colors } }
}
