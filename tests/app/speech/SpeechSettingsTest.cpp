// The shared speech settings: every object over the settings file follows a swapped file and an
// explicit reload, and QML's singleton is the object the app handed over.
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

TEST(SpeechSettings, ASwappedSettingsFileAndAReloadReachEveryObjectOverIt)
{
    TempAppEnvironment env;
    SpeechSettings first{nullptr};
    SpeechSettings second{nullptr};
    EXPECT_TRUE(first.autoListen());
    EXPECT_EQ(first.playbackRate(), 1.0);

    // A change through one object is stored and reaches the other.
    QSignalSpy secondListen(&second, &SpeechSettings::autoListenChanged);
    first.setAutoListen(false);
    EXPECT_FALSE(second.autoListen());
    EXPECT_EQ(secondListen.count(), 1);

    // A journey swaps the settings file: both read the new one, and the old one again after.
    TempAppEnvironment other;
    EXPECT_TRUE(first.autoListen());
    EXPECT_TRUE(second.autoListen());
    writeBehind(other.settingsFile(), QStringLiteral("false"), QStringLiteral("0.5"));
    EXPECT_TRUE(first.autoListen()) << "nothing was announced";
    QSignalSpy rate(&first, &SpeechSettings::playbackRateChanged);
    first.reload();
    EXPECT_FALSE(first.autoListen());
    EXPECT_EQ(first.playbackRate(), 0.5);
    EXPECT_EQ(rate.count(), 1);
    GlobalSettings::setFile(other.settingsFile());
    EXPECT_FALSE(second.autoListen());
    EXPECT_EQ(second.playbackRate(), 0.5);
}

TEST(SpeechSettings, QmlSeesTheObjectHandedToItElseOneOfItsOwnOverTheSameFile)
{
    TempAppEnvironment env;
    {
        SpeechSettings app{nullptr};
        SpeechSettings::shareWithQml(&app);
        QQmlEngine engine;
        EXPECT_EQ(qmlSingleton(engine), &app);
    }
    // The handed object has gone: a new engine gets its own, which reads the learner's file.
    GlobalSettings::setValue(QString::fromLatin1(SpeechSettings::kAutoListenKey), false);
    QQmlEngine engine;
    auto *own = qobject_cast<SpeechSettings *>(qmlSingleton(engine));
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->autoListen());
}
