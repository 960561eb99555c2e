// The bottom bars on the bar material, on a phone whose bottom edge is a safe-area inset: the
// material reaches down to the window's edge, under the inset, while the bar's content stays
// above it.
#include <gtest/gtest.h>

#include <QQuickItem>

#include "app/practice/PracticeViewModel.h"
#include "support/NextFrame.h"
#include "support/OffscreenView.h"
#include "tests/app/practice/NoEnvironment.h"
#include "tests/support/TempAppEnvironment.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

QRectF sceneBox(const QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

// The bar's material: the one item under it made from the bar material's file.
const QQuickItem *materialOf(const QQuickItem *bar)
{
    for (const QQuickItem *child : bar->childItems())
        if (QByteArray(child->metaObject()->className()).startsWith("BarMaterial"))
            return child;
    return nullptr;
}

} // namespace

TEST(SafeAreaBars, TheMaterialReachesUnderTheInsetAndTheContentStaysAbove)
{
    constexpr double inset = 34;
    struct Case {
        const char *screen;
        QVariantMap properties;
        const char *bar;
        const char *content;
    };
    const Case cases[] = {
        {"SoundTopicsView", {}, "sounds.legend", "sounds.legend.row"},
        {"SoundTopicView", withoutEnvironment({{"topicId", QStringLiteral("u-ue")}}), "soundTopic.bar",
         "soundTopic.practiseAll"},
        {"PracticeView", withoutEnvironment({{"text", QStringLiteral("Eichhörnchen")}}), "practice.bar", "practice.record"},
        {"PracticeView", withoutEnvironment(), "practice.continueBar", "practice.continue"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bar);
        TempAppEnvironment env;
        OffscreenView screen{QStringLiteral("practice")};
        QVariantMap properties = c.properties;
        properties.insert(QStringLiteral("safeBottom"), inset);
        QQuickItem *view = screen.show(c.screen, properties);
        ASSERT_NE(view, nullptr);
        if (auto *model = qvariant_cast<PracticeViewModel *>(view->property("model")); model && model->choosing())
            model->setText(QStringLiteral("Eichhörnchen")); // the Continue bar shows with a typed text
        ASSERT_TRUE(waitForFrame(screen.window));
        QQuickItem *bar = screen.item(QLatin1String(c.bar));
        QQuickItem *content = screen.item(QLatin1String(c.content));
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(content, nullptr);
        ASSERT_TRUE(bar->isVisible());
        const QQuickItem *material = materialOf(bar);
        ASSERT_NE(material, nullptr);
        const double edge = screen.window.height();
        EXPECT_NEAR(sceneBox(material).bottom(), edge, 0.5) << "the material reaches the window's edge";
        EXPECT_LE(sceneBox(content).bottom(), edge - inset + 0.5) << "the content stays inside the safe area";
        EXPECT_GE(sceneBox(content).top(), sceneBox(material).top()) << "the content stands on the material";
        screen.grabAppearances(QStringLiteral("safe-area-") + QLatin1String(c.bar));
    }
}
