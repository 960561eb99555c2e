pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The microphone dock of a lesson step, wired to the step's microphone session: the session's
// note in the status line, the key and the mode chip to the session, and the step's own
// controls (its Next row) at the leading side.
//
//   LessonMicDock {
//       lessonDock: step.dock
//       AutoAdvanceButton { width: parent.width; … }   // the leading content
//   }
MicDock {
    id: root

    required property LessonMicDockModel lessonDock

    check: lessonDock.mic ? lessonDock.mic.check : null
    models: lessonDock.modelStore
    note: lessonDock.mic ? lessonDock.mic.note : ""
    showsMic: lessonDock.showsMic
    paused: lessonDock.keyState === LessonMicDockModel.Paused
    onListen: lessonDock.listen()
    onPress: lessonDock.press()
    onRelease: lessonDock.release()
    onModeChange: lessonDock.modeChange()
}
