#pragma once
// Every bitmap the race track scene shows: the atlas "Race" (car parts, disc, ring, chevron,
// confetti) and the text it draws itself: labels in the rounded bold font, white so the scene
// can colour them; emoji in the default font; name tags (pill and text in the tag's colours).
// Texts are measured with the fonts they are drawn with. One process-wide instance. UI thread,
// or the render thread while the UI thread is blocked.
#include <map>
#include <utility>

#include <QFont>
#include <QString>

#include "app/scene/SpriteAtlas.h"
#include "core/race/RaceSceneArt.h"
#include "core/scene/SceneSprite.h"

namespace quendal {

class RaceArt final : public RaceSceneArt {
public:
    static constexpr const char *kFolder = ":/resources/race";

    explicit RaceArt(const QString &folder = QString::fromLatin1(kFolder));
    static RaceArt &shared();

    RaceTextSize labelSize(const std::string &text, double pointSize) override;
    RaceTextSize emojiSize(const std::string &text, double pointSize) override;

    // The texture of a scene's sprite (null for a name it cannot draw).
    SceneTexture texture(const SceneTextureRef &ref);

    static QFont labelFont(double pointSize);
    static QFont emojiFont(double pointSize);

private:
    SpriteAtlas m_atlas;
    std::map<std::pair<int, std::string>, SceneTexture> m_drawn;

    SceneTexture drawText(RaceTextureKind kind, const RaceTextName &name);
    SceneTexture drawTag(bool own, const QString &text);
};

} // namespace quendal
