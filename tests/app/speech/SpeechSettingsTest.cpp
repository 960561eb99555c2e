// The shared speech settings: every object over one settings store follows a change made through
// it and an explicit reload, and QML's singleton is the object the app handed over.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSettings>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

#include "app/foundation/settings/AppSettings.h"
#include "app/speech/SpeechSettings.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Writes the two keys into `file` behind the settings' back, as another process would.
void writeBehind(const QString &file, const QVariant &autoListen, const QVariant &rate)
{
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(QString::fromLatin1(SpeechSettings::kAutoListenKey), autoListen);
    settings.setValue(QString::fromLatin1(SpeechSettings::kPlaybackRateKey), rate);
    settings.sync();
}

// The object QML's "SpeechSettings" is in a fresh engine.
QObject *qmlSingleton(QQmlEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport Quendal\nQtObject { property QtObject settings: SpeechSettings }\n",
                      QUrl());
    std::unique_ptr<QObject> made(component.create());
    EXPECT_NE(made, nullptr) << component.errorString().toStdString();
    return made ? made->property("settings").value<QObject *>() : nullptr;
}

} // namespace

TEST(SpeechSettings, AChangeReachesEveryObjectOverTheStoreAndAReloadReadsTheFileAgain)
{
    TempAppEnvironment env;
    SpeechSettings first{env.settings(), nullptr};
    SpeechSettings second{env.settings(), nullptr};
    EXPECT_TRUE(first.autoListen());
    EXPECT_EQ(first.playbackRate(), 1.0);

    // A change through one object is stored and reaches the other.
    QSignalSpy secondListen(&second, &SpeechSettings::autoListenChanged);
    first.setAutoListen(false);
    EXPECT_FALSE(second.autoListen());
    EXPECT_EQ(secondListen.count(), 1);

    // Objects over another store read that one alone, and a write behind its back once reloaded.
    TempAppEnvironment other;
    SpeechSettings third{other.settings(), nullptr};
    EXPECT_TRUE(third.autoListen());
    EXPECT_FALSE(first.autoListen());
    writeBehind(other.settingsFile(), QStringLiteral("false"), QStringLiteral("0.5"));
    EXPECT_TRUE(third.autoListen()) << "nothing was announced";
    QSignalSpy rate(&third, &SpeechSettings::playbackRateChanged);
    third.reload();
    EXPECT_FALSE(third.autoListen());
    EXPECT_EQ(third.playbackRate(), 0.5);
    EXPECT_EQ(rate.count(), 1);
    EXPECT_EQ(first.playbackRate(), 1.0);

    // A key written elsewhere through the same store is followed at once.
    env.settings().setValue(QString::fromLatin1(SpeechSettings::kPlaybackRateKey), 0.75);
    EXPECT_EQ(first.playbackRate(), 0.75);
    EXPECT_EQ(second.playbackRate(), 0.75);
}

TEST(SpeechSettings, QmlSeesTheObjectHandedToItAndANewEngineTheOneHandedSince)
{
    TempAppEnvironment env;
    {
        SpeechSettings app{env.settings(), nullptr};
        SpeechSettings::shareWithQml(&app);
        QQmlEngine engine;
        EXPECT_EQ(qmlSingleton(engine), &app);
    }
    // The handed object has gone: a new engine gets the one handed since, which reads the
    // learner's file.
    env.settings().setValue(QString::fromLatin1(SpeechSettings::kAutoListenKey), false);
    SpeechSettings next{env.settings(), nullptr};
    SpeechSettings::shareWithQml(&next);
    QQmlEngine engine;
    auto *seen = qobject_cast<SpeechSettings *>(qmlSingleton(engine));
    EXPECT_EQ(seen, &next);
    ASSERT_NE(seen, nullptr);
    EXPECT_FALSE(seen->autoListen());
}
