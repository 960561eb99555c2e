// Every shell test runs against its own settings file and with the application's fonts loaded.
#include <memory>

#include <gtest/gtest.h>

#include "app/ui/ShellFonts.h"
#include "support/TempAppEnvironment.h"

namespace {

// The suite's environment: a test that makes none of its own reads and writes this one's store.
class ShellTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_env = std::make_unique<quendal::testing::TempAppEnvironment>();
        ASSERT_TRUE(m_env->isValid());
        quendal::ShellFonts::install();
    }
    void TearDown() override { m_env.reset(); }

private:
    std::unique_ptr<quendal::testing::TempAppEnvironment> m_env;
};

[[maybe_unused]] ::testing::Environment *const environment =
    ::testing::AddGlobalTestEnvironment(new ShellTestEnvironment);

} // namespace
