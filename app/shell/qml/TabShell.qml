import QtQuick
import Quendal

// What a tab loaded by file (RootView) reads of the root view and asks of it. The root view
// declares it after its tabs, so it outlives them when the view goes: their bindings never see it
// gone.
QtObject {
    property LearnEnvironment learn
    property PlayEnvironment play
    property WordsEnvironment words
    property RoadEnvironment road

    // The tab `area` asks for the settings sheet.
    signal voiceSettingsRequested(string area)
    signal languageChoiceRequested()
}
