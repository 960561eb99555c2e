#pragma once
// The kinds of a unit's blocks as the runner knows them: their display names, and the screens of
// the exercise blocks (grammar, dialog, listening, reading) that other parts of the app provide.
#include <map>
#include <string>

#include <QString>
#include <QUrl>

namespace quendal {

// Block kind ("grammar", "dialog", "listening", "reading") → the QML file of its screen. The
// runner makes the screen with the properties `env` (the Learn tab's environment), `contentId`
// (the block's topic: the grammar topic, dialog, listening or reading text id) and `silent` (the
// learner's silent mode, kept current), and moves on when the screen emits `finished()`, which it must do once. A kind without an
// entry has no screen: the runner passes its blocks over with a message.
using UnitBlockScreens = std::map<QString, QUrl>;

namespace UnitRunnerBlocks {

// "Words", "Grammar", "Review", "Dialog", "Listening", "Reading"; any other kind as it stands
// (kinds compare exactly, case included).
QString kindName(const std::string &kind);

// The screens the application has for exercise blocks.
UnitBlockScreens appScreens();

} // namespace UnitRunnerBlocks
} // namespace quendal
