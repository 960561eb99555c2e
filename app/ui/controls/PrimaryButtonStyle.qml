pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The main action: white semibold text on `accentFill`, radius 14, at least 52 high (44 compact).
// The button is as wide as its label unless the screen gives it a width.
FilledButtonStyle {
    leftPadding: 18
    rightPadding: 18
    ink: "white"
    fill: colors.accentFill
    pressTint: "black"
    pressOpacity: 0.16
}
