/*
 * Checks which manifest entries count as required, missing or installed for a learning language,
 * the wanted levels and the contents of a folder. The fixture builds the requirements object while
 * its manifest is still empty; tests then fill, change and reset that manifest and expect the next
 * answer to follow. Nothing is downloaded: an entry becomes installed when a test writes a file
 * and a ".sha256" file beside it into a temporary folder.
 */
#include <optional>
#include <vector>

#include <QStringList>
#include <gtest/gtest.h>

#include "app/foundation/settings/AppSettings.h"
#include "app/package/PackageFolder.h"
#include "app/package/PackageRequirements.h"
#include "app/package/model/PhonemeVocabulary.h"
#include "tests/app/package/ManifestEntries.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using quendal::testing::entryPaths;
using quendal::testing::kEntryDigest;
using quendal::testing::listedFile;

namespace {

const QString kModelEntry = QLatin1String(PackageFolder::kModelPackage);
const QString kVocabularyEntry = QLatin1String(PhonemeVocabulary::kFileName);

class PackageRequirementsTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so no test works on an invalid
    // environment.
    void SetUp() override
    {
        ASSERT_TRUE(env.isValid());
        folder.ensureFolders();
    }

    // Makes an entry look installed. The one-byte content does not match the listed size of 10, so
    // it is the digest in the ".sha256" file that has to agree with the entry.
    void install(const QString &relative)
    {
        ASSERT_TRUE(env.writeFileAt(folder.path(relative), "x"));
        ASSERT_TRUE(env.writeFileAt(folder.path(relative + ".sha256"), kEntryDigest.toLatin1()));
    }

    // The order of these members matters: they are initialised from top to bottom, the folder
    // takes its path from env, and requirements is given all the others.
    quendal::testing::TempAppEnvironment env;
    PackageFolder folder{env.path("Models")};
    std::optional<PackageManifest> manifest;
    PackageRequirements requirements{env.settings(), LearnLanguage::de, folder, manifest};
};

TEST_F(PackageRequirementsTest, FollowsTheManifestItsOwnerHoldsNow)
{
    EXPECT_TRUE(requirements.required().empty());
    EXPECT_EQ(requirements.missingBytes(), 0);

    manifest = PackageManifest{};
    // No level is wanted yet, so the B1 entry is not required and stays out of the sums: with
    // a.bin installed, only the 10 bytes of b.bin are missing.
    manifest->files = {listedFile("a.bin"), listedFile("b.bin"), listedFile("b1.bin", 10, "B1")};
    install("a.bin");
    EXPECT_EQ(entryPaths(requirements.required()), (QStringList{"a.bin", "b.bin"}));
    EXPECT_EQ(entryPaths(requirements.missing()), QStringList{"b.bin"});
    EXPECT_EQ(requirements.missingBytes(), 10);

    // Changed in place, with no call to tell requirements about it; the next query must already
    // see c.bin.
    manifest->files.push_back(listedFile("c.bin"));
    EXPECT_EQ(entryPaths(requirements.missing()), (QStringList{"b.bin", "c.bin"}));
    manifest.reset();
    EXPECT_TRUE(requirements.missing().empty());
}

TEST_F(PackageRequirementsTest, ModelFilesAreInstalledOnlyWhenEveryRequiredOneIs)
{
    struct Case {
        const char *name;
        std::vector<PackageManifest::File> files;
        QStringList installed;
        bool expected;
    };
    // With no model file listed the answer is false, although everything listed is installed. In
    // the last row the vocabulary belongs to C2, which is not wanted, so the model alone is
    // enough.
    const std::vector<Case> cases{
        {"no model file listed", {listedFile("a.bin")}, {"a.bin"}, false},
        {"model and vocabulary", {listedFile(kModelEntry), listedFile(kVocabularyEntry), listedFile("a.bin")}, {kModelEntry, kVocabularyEntry}, true},
        {"vocabulary missing", {listedFile(kModelEntry), listedFile(kVocabularyEntry)}, {kModelEntry}, false},
        {"model missing", {listedFile(kModelEntry), listedFile(kVocabularyEntry)}, {kVocabularyEntry}, false},
        {"the missing one not wanted", {listedFile(kModelEntry), listedFile(kVocabularyEntry, 10, "C2")}, {kModelEntry}, true},
    };
    int n = 0;
    for (const Case &c : cases) {
        // A folder per case: installed files stay.
        PackageFolder caseFolder(env.path(QStringLiteral("Case%1").arg(n++)));
        caseFolder.ensureFolders();
        for (const QString &path : c.installed) {
            ASSERT_TRUE(env.writeFileAt(caseFolder.path(path), "x"));
            ASSERT_TRUE(env.writeFileAt(caseFolder.path(path + ".sha256"), kEntryDigest.toLatin1()));
        }
        std::optional<PackageManifest> caseManifest = PackageManifest{};
        caseManifest->files = c.files;
        const PackageRequirements caseRequirements(env.settings(), LearnLanguage::de, caseFolder, caseManifest);
        EXPECT_EQ(caseRequirements.modelFilesInstalled(), c.expected) << c.name;
    }
    EXPECT_FALSE(requirements.modelFilesInstalled()) << "without a manifest";
}

TEST_F(PackageRequirementsTest, AddingALevelRecordsItAndGivesOnlyItsMissingEntries)
{
    // Without a manifest the level is only recorded.
    EXPECT_TRUE(requirements.addLevel(QStringLiteral("B2")).empty());
    EXPECT_EQ(env.settings().value("wantedLevels").toStringList(), QStringList{"B2"});

    manifest = PackageManifest{};
    // B2 is still recorded from the call made without a manifest, so b2.bin counts as required
    // from here on.
    manifest->files = {listedFile("a.bin"), listedFile("b1-x.bin", 10, "B1"), listedFile("b1-y.bin", 10, "B1"), listedFile("b2.bin", 10, "B2")};
    install("b1-x.bin");
    // The result is limited to the level just added: a.bin and b2.bin are missing as well but are
    // not returned, and b1-x.bin is already installed.
    EXPECT_EQ(entryPaths(requirements.addLevel(QStringLiteral("B1"))), QStringList{"b1-y.bin"});
    // B2 was added first, yet the stored list puts B1 before it.
    EXPECT_EQ(env.settings().value("wantedLevels").toStringList(), (QStringList{"B1", "B2"}));
    EXPECT_EQ(entryPaths(requirements.missing()), (QStringList{"a.bin", "b1-y.bin", "b2.bin"}));
}

} // namespace
