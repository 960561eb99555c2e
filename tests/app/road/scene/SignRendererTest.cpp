#include <gtest/gtest.h>

#include <cmath>

#include <QDir>

#include "app/road/scene/RoadArt.h"
#include "app/road/scene/SignRenderer.h"
#include "QuendalPaths.h"

using namespace quendal;
using Key = SignRenderer::Key;
using Badge = SignRenderer::Badge;

namespace {

int pixels(double points) { return int(std::ceil(points * SignRenderer::kPixelsPerPoint)); }

Key word(std::string main, std::optional<Article> article = std::nullopt)
{
    Key key;
    key.main = std::move(main);
    key.article = article;
    return key;
}

// How many pixels of the image are close to `colour`.
int count(const QImage &image, QColor colour, int tolerance = 40)
{
    int n = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QColor c = rgb.pixelColor(x, y);
            if (c.alpha() > 200 && std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                                           std::abs(c.blue() - colour.blue()) < tolerance)
                ++n;
        }
    return n;
}

const QColor kDerBlue = QColor::fromRgbF(0.16f, 0.42f, 0.84f);
const QColor kHiddenGrey = QColor::fromRgbF(0.45f, 0.45f, 0.45f);

} // namespace

TEST(SignRenderer, SizesFollowTheTextTheBadgeAndTheSecondLine)
{
    RoadArt &art = RoadArt::shared();
    struct Case {
        const char *what;
        Key key;
        double width;  // points, 0: wider than the minimum
        double height; // points
    };
    Key badged = word("Ei");
    badged.badge = Badge::mic;
    Key emptySub = word("Ei");
    emptySub.sub = "";
    Key withSub = word("Ei");
    withSub.sub = "egg";
    const Case cases[] = {
        {"short word", word("Ei"), 169.4, 77},
        {"short word with badge", badged, 169.4, 77},
        {"empty second line", emptySub, 169.4, 77},
        {"second line", withSub, 169.4, 140.08},
        {"long word", word("Donaudampfschifffahrt", Article::die), 0, 77},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const SignRenderer::Sign sign = art.signs().texture(c.key);
        ASSERT_FALSE(sign.texture.isNull());
        EXPECT_EQ(sign.plateHeight, 77);
        EXPECT_EQ(sign.texture.image->height(), pixels(c.height));
        EXPECT_NEAR(sign.size.height(), c.height, 0.34);
        if (c.width > 0)
            EXPECT_EQ(sign.texture.image->width(), pixels(c.width));
        else
            EXPECT_GT(sign.texture.image->width(), pixels(300));
    }
    // A badge takes room from a long word's plate.
    Key longBadged = word("Donaudampfschifffahrt", Article::die);
    longBadged.badge = Badge::open;
    EXPECT_NEAR(art.signs().texture(longBadged).size.width() - art.signs().texture(word("Donaudampfschifffahrt", Article::die)).size.width(),
                34.65, 1.0);
}

TEST(SignRenderer, AVeryLongSecondLineFitsAPlateOfAtMostOneAndAHalfTimesTheMain)
{
    Key key = word("Ei");
    key.sub = std::string(40, 'w') + " a very long translation indeed";
    const QImage image = SignRenderer::render(key, nullptr);
    // The second plate is capped at 1.15 times the minimum main plate.
    EXPECT_EQ(image.width(), pixels(1.15 * 169.4));
    // Nothing is drawn beyond that plate's edges in the hanging part.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    EXPECT_EQ(rgba.pixelColor(0, pixels(115)).alpha(), 0);
}

TEST(SignRenderer, WordsNeverMakeASignWiderThan4096Pixels)
{
    RoadArt art;
    for (const std::size_t length : {60u, 400u, 5000u}) {
        SCOPED_TRACE(length);
        Key key = word(std::string(length, 'W'), Article::der);
        key.badge = Badge::closed;
        key.sub = std::string(length, 'm');
        const SignRenderer::Sign sign = art.signs().texture(key);
        EXPECT_LE(sign.texture.image->width(), SignRenderer::kMaxPixelWidth);
        EXPECT_GE(sign.texture.image->width(), SignRenderer::kMaxPixelWidth - 3);
        // The article stays readable: shrunk, not cut away.
        EXPECT_GT(count(*sign.texture.image, kDerBlue), 50);
    }
}

TEST(SignRenderer, DrawsTheArticleInItsColourOrAGreyQuestionMark)
{
    const QImage shown = SignRenderer::render(word("Hund", Article::der), nullptr);
    EXPECT_GT(count(shown, kDerBlue), 100);

    Key hidden = word("Hund", Article::der);
    hidden.articleHidden = true;
    const QImage asked = SignRenderer::render(hidden, nullptr);
    EXPECT_EQ(count(asked, kDerBlue), 0);
    EXPECT_GT(count(asked, kHiddenGrey, 20), 30);

    // A translation shows no article, even with one set, and is laid out right to left.
    Key translation = word("سگ", Article::der);
    translation.mainIsTranslation = true;
    translation.rightToLeft = true;
    const QImage translated = SignRenderer::render(translation, nullptr);
    EXPECT_EQ(count(translated, kDerBlue), 0);
    EXPECT_EQ(count(translated, kHiddenGrey, 20), 0);
}

TEST(SignRenderer, DrawsTheBadgeInItsColourAtTheRightEnd)
{
    Key key = word("Hund");
    key.badge = Badge::open;
    const QImage image = SignRenderer::render(key, nullptr).convertToFormat(QImage::Format_RGBA8888);
    const QColor green = SignRenderer::fill(Badge::open);
    // Left of the badge's centre by a third of its radius, clear of the symbol.
    const QColor c = image.pixelColor(image.width() - pixels(25.41 + 15), pixels(38.5));
    EXPECT_NEAR(c.redF(), green.redF(), 0.05);
    EXPECT_NEAR(c.greenF(), green.greenF(), 0.05);
    EXPECT_NEAR(c.blueF(), green.blueF(), 0.05);
}

TEST(SignRenderer, KeepsTheSixtyFourMostRecentlyRenderedSigns)
{
    RoadArt art;
    SignRenderer &signs = art.signs();
    const auto key = [](int i) { return word("Wort" + std::to_string(i)); };
    const SignRenderer::Sign first = signs.texture(key(0));
    EXPECT_EQ(signs.texture(key(0)).texture, first.texture); // a hit renders nothing
    for (int i = 1; i < SignRenderer::kCapacity; ++i) {
        signs.texture(key(i));
        signs.texture(key(1)); // used often, evicted in its turn all the same
    }
    EXPECT_EQ(signs.texture(key(0)).texture, first.texture); // 64 held: still there
    const SignRenderer::Sign second = signs.texture(key(1));
    signs.texture(key(SignRenderer::kCapacity)); // the 65th evicts the first rendered
    const SignRenderer::Sign again = signs.texture(key(0));
    EXPECT_NE(again.texture, first.texture);
    EXPECT_EQ(again.size, first.size);
    // Rendering the first again evicted the second-oldest.
    EXPECT_NE(signs.texture(key(1)).texture, second.texture);
}

TEST(SignRenderer, DrawsOnThePlatePictureWhenThereIsOne)
{
    RoadArt &art = RoadArt::shared();
    Key key = word("Hund", Article::der);
    key.sub = "dog";
    key.badge = Badge::hearing;
    const QImage withPlate = art.signs().texture(key).texture.image->convertToFormat(QImage::Format_RGBA8888);
    const QImage plain = SignRenderer::render(key, nullptr).convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(withPlate.size(), plain.size());
    // The plain plate is one flat colour near its top left; the picture is wood with a rim.
    const QColor flat = QColor::fromRgbF(0.78f, 0.58f, 0.38f);
    const QPoint inside(pixels(12), pixels(6));
    EXPECT_NEAR(plain.pixelColor(inside).redF(), flat.redF(), 0.02);
    EXPECT_GT(std::abs(withPlate.pixelColor(inside).redF() - flat.redF()) +
                  std::abs(withPlate.pixelColor(inside).greenF() - flat.greenF()),
              0.03);
    // Without the picture the second plate has no background: only the hangers and the text.
    const QPoint hanging(plain.width() / 2, pixels(91.08 + 6));
    EXPECT_EQ(plain.pixelColor(hanging).alpha(), 0);
    EXPECT_GT(withPlate.pixelColor(hanging).alpha(), 200);
    // For a person to look at.
    const QString folder = QString::fromUtf8(QUENDAL_TEST_OUTPUT_DIR) + QStringLiteral("/road");
    QDir().mkpath(folder);
    withPlate.save(folder + QStringLiteral("/sign-plate.png"));
    plain.save(folder + QStringLiteral("/sign-plain.png"));
}
