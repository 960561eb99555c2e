pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The secondary action: `ink` semibold text on `secondaryFill`, radius 14, at least 52 high (44 compact).
FilledButtonStyle {
    ink: colors.ink
    fill: colors.secondaryFill
    pressTint: colors.ink
    pressOpacity: 0.08
}
