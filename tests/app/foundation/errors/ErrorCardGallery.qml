import QtQuick
import QtQuick.Window
import Quendal

// Error cards of several kinds, for the offscreen rendering test.
Window {
    id: window
    width: 390
    height: 760
    visible: true
    title: "Error cards"
    color: Theme.colors.background

    property QtObject center: null
    property var storageError
    property var packageError
    property var raceError
    property var checkError
    property int dismissed: 0
    property int retried: 0
    property var handled: []

    Column {
        x: 16
        y: 16
        width: window.width - 32
        spacing: 12

        // Only the report button, and a close button.
        ErrorCard {
            width: parent.width
            error: window.storageError
            center: window.center
            dismissHandler: function() { window.dismissed += 1 }
        }
        // The package store is in the services: the download is offered.
        ErrorCard {
            width: parent.width
            error: window.packageError
            center: window.center
        }
        // Compact and quiet: no hint, no report.
        ErrorCard {
            width: parent.width
            error: window.raceError
            center: window.center
            compact: true
        }
        // Too many buttons for one row: they stack.
        ErrorCard {
            width: parent.width
            error: window.checkError
            center: window.center
            extra: ["skip"]
            retry: function() { window.retried += 1 }
            actionHandler: function(action, level) { window.handled = window.handled.concat([action]) }
        }
    }
}
