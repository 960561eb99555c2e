// Every shell test runs against its own settings file and with the application's fonts loaded.
#include "app/foundation/settings/AppSettings.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/ui/ShellFonts.h"
#include "app/ui/ShellSettings.h"

namespace {

class ShellTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_settingsDir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_settingsDir->isValid());
        quendal::GlobalSettings::setFile(m_settingsDir->filePath(QStringLiteral("settings.ini")));
        quendal::ShellSettings::instance()->reload();
        quendal::ShellFonts::install();
    }
    void TearDown() override
    {
        quendal::GlobalSettings::setFile({});
        m_settingsDir.reset();
    }

private:
    std::unique_ptr<QTemporaryDir> m_settingsDir;
};

[[maybe_unused]] ::testing::Environment *const environment =
    ::testing::AddGlobalTestEnvironment(new ShellTestEnvironment);

} // namespace
