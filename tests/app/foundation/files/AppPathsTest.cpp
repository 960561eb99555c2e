/*
 * Checks where the app finds its folders, resources and settings, and that a TempAppEnvironment
 * redirects them only while it lives. AppPaths gives the current locations and converts between
 * paths and URLs, and AppSettings objects on one file share their values. Inner scopes are part of
 * the tests: what follows them runs after the environment was destroyed.
 */
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "app/foundation/files/AppPaths.h"
#include "app/foundation/settings/AppSettings.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using quendal::testing::TempAppEnvironment;

TEST(AppPaths, FoldersFollowTheTestEnvironmentAndComeBackAfterwards)
{
    // Test mode moves Qt's standard locations away from the user's real data. It must be on before
    // the platform path is read, as that path is compared again at the end.
    QStandardPaths::setTestModeEnabled(true);
    const QString platformSupport = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Declared outside the scope, so the path can still be checked once the environment is gone.
    QString settingsFile;
    {
        TempAppEnvironment env;
        ASSERT_TRUE(env.isValid());
        EXPECT_EQ(AppPaths::applicationSupportDir(), env.applicationSupportDir());
        EXPECT_EQ(AppPaths::applicationSupportFile("learning.json"), env.applicationSupportDir() + "/learning.json");
        EXPECT_EQ(AppPaths::modelsDir(), env.applicationSupportDir() + "/Models");
        EXPECT_EQ(AppPaths::resourceRoot(), ":/resources");

        // Asking for the folder's path must not create it; only the ensure call does.
        EXPECT_FALSE(QDir(env.applicationSupportDir()).exists());
        EXPECT_TRUE(AppPaths::ensureApplicationSupportDir());
        EXPECT_TRUE(QDir(env.applicationSupportDir()).exists());

        const QString resources = env.redirectResources();
        EXPECT_EQ(AppPaths::resourcePath("vocab_de.json"), resources + "/vocab_de.json");

        // The test's store is its own file, gone with its folder.
        EXPECT_EQ(env.settings().file(), env.settingsFile());
        env.settings().setValue("didShowWelcome", true);
        env.settings().sync();
        // Without this proof that the file was written, its absence after the scope would show
        // nothing.
        ASSERT_TRUE(QFile::exists(env.settingsFile()));
        settingsFile = env.settingsFile();
    }
    EXPECT_EQ(AppPaths::applicationSupportDir(), platformSupport);
    EXPECT_EQ(AppPaths::resourceRoot(), ":/resources");
    EXPECT_FALSE(QFile::exists(settingsFile));
}

TEST(AppPaths, PathsAndUrlsConvertBothWays)
{
    struct Case {
        QString path;
        QUrl url;
    };
    // Resources swap the ":/" prefix for the qrc scheme, and other paths become file URLs. The row
    // with spaces shows that no escaped characters are left in the path on the way back.
    const Case cases[] = {
        {":/resources/vocab_de.json", QUrl("qrc:/resources/vocab_de.json")},
        {"/data/Models/en/vocab.json", QUrl::fromLocalFile("/data/Models/en/vocab.json")},
        {"/data/Application Support/x y.json", QUrl::fromLocalFile("/data/Application Support/x y.json")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(AppPaths::urlForPath(c.path), c.url) << c.path.toStdString();
        EXPECT_EQ(AppPaths::localPath(c.url), c.path) << c.path.toStdString();
    }
    // A web address has no local path, and the result is an empty string.
    EXPECT_TRUE(AppPaths::localPath(QUrl("https://example.org/x.json")).isEmpty());
}

TEST(AppSettings, ValuesLiveInTheTestFileAndAreSharedAtOnce)
{
    TempAppEnvironment env;
    AppSettings &settings = env.settings();
    // A missing key gives no value at all, which a caller can tell from a stored empty string.
    EXPECT_FALSE(settings.string("learnLanguage").has_value());

    settings.setValue("learnLanguage", "en");
    settings.setValue("recordingsPerWord", 5);
    // A second settings object sees the change before anything reaches the disk.
    const auto other = settings.open();
    EXPECT_EQ(other->value("learnLanguage").toString(), "en");
    EXPECT_EQ(settings.string("learnLanguage"), std::optional<QString>("en"));
    EXPECT_EQ(settings.value("recordingsPerWord").toInt(), 5);

    settings.sync();
    QSettings onDisk(env.settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(onDisk.value("learnLanguage").toString(), "en");

    settings.remove("learnLanguage");
    EXPECT_FALSE(settings.contains("learnLanguage"));
    // After the removal the fallback is returned, not the old "en".
    EXPECT_EQ(settings.value("learnLanguage", "de").toString(), "de");
}

TEST(AppSettings, EachEnvironmentStartsEmpty)
{
    {
        // The scope ends the first environment before the second is built, so its flag must not
        // live on in a file or in shared memory.
        TempAppEnvironment first;
        first.settings().setValue("didShowWelcome", true);
        EXPECT_TRUE(first.settings().value("didShowWelcome").toBool());
    }
    TempAppEnvironment second;
    EXPECT_FALSE(second.settings().contains("didShowWelcome"));
}
