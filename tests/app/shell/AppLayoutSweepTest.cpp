// The assembled window on the narrowest and the widest phone, with the built-in content: the
// welcome's pages, every tab, the settings sheet and the language chooser, learning German and
// English with Russian as the native language (the longest translations of those offered).
// Every shown text must be whole and inside the window; the frames go to the test output folder.
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

#include "app/foundation/settings/AppSettings.h"
#include "support/LayoutChecks.h"
#include "support/NextFrame.h"
#include "tests/app/shell/AppWindowRig.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

constexpr int kWidths[] = {360, 430};
constexpr char kLongestNative[] = "ru";

class AppLayoutSweep : public ::testing::TestWithParam<const char *>, protected AppWindowRig {
protected:
    void SetUp() override
    {
        env.settings().setValue(QStringLiteral("packageManifestURL"), QStringLiteral("http://127.0.0.1:9/manifest.json"));
        env.settings().setValue(QStringLiteral("learnLanguage"), QString::fromLatin1(GetParam()));
        env.settings().setValue(QStringLiteral("nativeLanguage"), QString::fromLatin1(kLongestNative));
    }

    QString frameName(const QString &screen, int width) const
    {
        return QString::fromLatin1(GetParam()) + QLatin1Char('-') + screen + QLatin1Char('-') + QString::number(width);
    }

    // Draws the window at each phone width and expects every shown text whole and inside it.
    void expectFits(const QString &screen)
    {
        for (const int width : kWidths) {
            window->resize(width, 844);
            EXPECT_TRUE(waitForFrame(*window));
            snap(QStringLiteral("sweep"), frameName(screen, width));
            EXPECT_EQ(textFaults(*window), QStringList{}) << frameName(screen, width).toStdString();
        }
    }

    void openPastTheWelcome()
    {
        env.settings().setValue(QStringLiteral("didShowWelcome"), true);
        ASSERT_TRUE(open());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_NE(shown(QStringLiteral("tab.way")), nullptr);
    }
};

} // namespace

TEST_P(AppLayoutSweep, TheWelcomePagesFit)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_NE(shown(QStringLiteral("welcome.next.button")), nullptr);
    expectFits(QStringLiteral("welcome-languages"));
    tap(QStringLiteral("welcome.next.button"));
    ASSERT_TRUE(waitUntilStill(*window, shown(QStringLiteral("welcome.page.language"))));
    expectFits(QStringLiteral("welcome-native"));
    tap(QStringLiteral("welcome.language.next"));
    ASSERT_TRUE(waitUntilStill(*window, shown(QStringLiteral("welcome.page.level"))));
    expectFits(QStringLiteral("welcome-level"));
}

TEST_P(AppLayoutSweep, EveryTabFits)
{
    openPastTheWelcome();
    for (const char *area : {"way", "play", "practice", "words", "progress"}) {
        tap(QStringLiteral("tab.%1.button").arg(QLatin1String(area)));
        ASSERT_TRUE(waitUntilStill(*window, shown(QStringLiteral("tab.") + QLatin1String(area))));
        expectFits(QStringLiteral("tab-") + QLatin1String(area));
    }
}

TEST_P(AppLayoutSweep, TheSettingsAndTheLanguageChooserFit)
{
    openPastTheWelcome();
    tap(QStringLiteral("settings.open"));
    ASSERT_TRUE(waitUntilStill(*window, shown(QStringLiteral("settings.sheet")))); // the sheet slides in
    expectFits(QStringLiteral("settings"));
    close();
    openPastTheWelcome();
    tap(QStringLiteral("learn.language"));
    ASSERT_TRUE(waitUntilStill(*window, shown(QStringLiteral("languages.sheet"))));
    expectFits(QStringLiteral("languages"));
}

INSTANTIATE_TEST_SUITE_P(LearningLanguages, AppLayoutSweep, ::testing::Values("de", "en"));
