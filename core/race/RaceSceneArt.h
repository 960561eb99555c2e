#pragma once
// What the race scene's frame model needs to know of its pictures: the size of drawn text. The
// app answers from its fonts; tests answer with fixed sizes. Also how the scene names its
// textures, so the app can draw them.
#include <optional>
#include <string>

namespace quendal {

struct RaceTextSize {
    double width = 0;
    double height = 0;
    bool operator==(const RaceTextSize &) const = default;
};

class RaceSceneArt {
public:
    virtual ~RaceSceneArt() = default;
    // A label in the scene's bold font at `pointSize`.
    virtual RaceTextSize labelSize(const std::string &text, double pointSize) = 0;
    // Text (an emoji) in the default font at `pointSize`.
    virtual RaceTextSize emojiSize(const std::string &text, double pointSize) = 0;
};

// How the race scene's textures are named (the kind of a SceneTextureRef).
enum class RaceTextureKind {
    atlas, // a part of the atlas "Race"
    label, // white text in the bold font: raceTextName(size, text)
    emoji, // text in the default font, in its own colours: raceTextName(size, text)
    tag,   // a name tag: raceTextName(own ? 1 : 0, text)
};

// "<number>|<text>": the number is a point size, or for a tag whether it is the own one.
inline std::string raceTextName(int number, const std::string &text) { return std::to_string(number) + '|' + text; }

struct RaceTextName {
    int number = 0;
    std::string text;
};
inline std::optional<RaceTextName> parseRaceTextName(const std::string &name)
{
    const auto bar = name.find('|');
    if (bar == std::string::npos || bar == 0)
        return std::nullopt;
    int number = 0;
    for (std::size_t i = 0; i < bar; ++i) {
        if (name[i] < '0' || name[i] > '9' || number > 10000)
            return std::nullopt;
        number = number * 10 + (name[i] - '0');
    }
    return RaceTextName{number, name.substr(bar + 1)};
}

} // namespace quendal
