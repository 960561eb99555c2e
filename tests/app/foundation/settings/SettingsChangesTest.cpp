// Writes and removals of settings are announced by key, on the user-interface thread even when a
// worker wrote them.
#include <thread>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/SettingsChanges.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;

TEST(SettingsChanges, EveryWriteAndRemovalIsAnnouncedOnTheMainThread)
{
    quendal::testing::TempAppEnvironment env;
    QSignalSpy changed(SettingsChanges::instance(), &SettingsChanges::changed);
    GlobalSettings::setValue(QStringLiteral("learnerLevel"), QStringLiteral("B1"));
    GlobalSettings::remove(QStringLiteral("learnerLevel"));
    ASSERT_EQ(changed.count(), 2); // at once on the writing thread
    EXPECT_EQ(changed[0][0].toString(), "learnerLevel");
    EXPECT_EQ(changed[1][0].toString(), "learnerLevel");

    QObject receiver;
    QThread *heardOn = nullptr;
    QObject::connect(SettingsChanges::instance(), &SettingsChanges::changed, &receiver,
                     [&](const QString &) { heardOn = QThread::currentThread(); });
    std::thread worker([] { GlobalSettings::setValue(QStringLiteral("packageWanted"), QStringList{"en"}); });
    worker.join();
    EXPECT_EQ(heardOn, nullptr); // queued to the receiver's thread
    QCoreApplication::processEvents();
    EXPECT_EQ(heardOn, QCoreApplication::instance()->thread());
    EXPECT_EQ(changed.count(), 3);
}
