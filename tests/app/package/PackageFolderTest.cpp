/*
 * Checks what the models folder says about itself on disk, and which manifest files a learner
 * needs. One file counts as installed when it lies beside a sidecar with its digest, while the
 * package as a whole is judged by the prepared model plus a marker or sidecars, without comparing
 * digests. The selection narrows a manifest by language, level and the optional flag, and its
 * result feeds the presence and size questions. Records, sidecars and the cached manifest are
 * written atomically, so a failed write leaves the earlier content readable.
 */
#include <cerrno>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "app/foundation/files/FaultyFileSystem.h"
#include "app/foundation/files/UserFile.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/package/PackageFolder.h"
#include "app/package/PackageSelection.h"
#include "tests/app/package/ManifestEntries.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using quendal::testing::entryPaths;
using quendal::testing::kEntryDigest;
using quendal::testing::listedFile;
using quendal::testing::TempAppEnvironment;

namespace {

class PackageFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.isValid());
        folder.ensureFolders();
    }
    // The file system is set for the whole process, so a faulty one installed by a test would stay
    // in force for the tests after it.
    void TearDown() override { UserFile::setFileSystem(nullptr); }

    void put(const QString &relative, const QByteArray &bytes = "x") { ASSERT_TRUE(env.writeFileAt(folder.path(relative), bytes)); }
    // A file and its sidecar holding `sidecar`.
    void install(const QString &relative, const QByteArray &sidecar)
    {
        // The file's content is irrelevant here: isInstalled() compares the sidecar with the
        // manifest's digest and does not hash the file.
        put(relative);
        put(relative + ".sha256", sidecar);
    }

    TempAppEnvironment env;
    // Built from a path inside `env`, so it must be declared after it.
    PackageFolder folder{env.path("Models")};
};

TEST_F(PackageFolderTest, EnsureFoldersMakesTheModelsFolderAndOneFolderPerOtherLanguage)
{
    EXPECT_TRUE(QFileInfo(env.path("Models")).isDir());
    EXPECT_TRUE(QFileInfo(env.path("Models/en")).isDir());
    EXPECT_TRUE(QFileInfo(env.path("Models/fa")).isDir());
    // German has no folder of its own: its files lie directly in the models folder.
    EXPECT_FALSE(QFileInfo::exists(env.path("Models/de")));
}

TEST_F(PackageFolderTest, AnEntryIsInstalledOnlyWithItsFileAndAnExactSidecar)
{
    struct Case {
        const char *name;
        bool file;
        // No value means that no sidecar is written, while an empty array writes an empty one.
        // Both count as not installed.
        std::optional<QByteArray> sidecar;
        bool installed;
    };
    const QByteArray digest = kEntryDigest.toLatin1();
    // White space around the digest is ignored, but letter case is not, and a stray byte after the
    // digest spoils it. The "one character off" case replaces the 64th character by "0", so it
    // holds only while kEntryDigest ends in something else.
    const std::vector<Case> cases{
        {"exact", true, digest, true},
        {"trailing line break", true, digest + "\n", true},
        {"spaces and CRLF around", true, "  " + digest + " \r\n", true},
        {"upper case", true, digest.toUpper(), false},
        {"one character off", true, digest.left(63) + "0", false},
        {"empty sidecar", true, QByteArray(), false},
        {"not UTF-8", true, digest + "\xff", false},
        {"no sidecar", true, std::nullopt, false},
        {"sidecar without file", false, digest, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        // A new name for each case keeps the files of earlier cases out of the result, as they
        // share one folder.
        const QString path = QStringLiteral("case%1.bin").arg(n++);
        if (c.file)
            put(path);
        if (c.sidecar)
            put(path + ".sha256", *c.sidecar);
        EXPECT_EQ(folder.isInstalled(listedFile(path)), c.installed) << c.name;
    }
}

TEST_F(PackageFolderTest, MissingBytesSumsTheEntriesNotInstalled)
{
    install("a.bin", kEntryDigest.toLatin1());
    install("en/b.bin", "other");
    // a.bin is installed and adds nothing. en/b.bin exists but its sidecar holds another text, so
    // its 20 bytes count in full, and the absent c.bin adds 3, which makes 23.
    const std::vector<PackageManifest::File> required{listedFile("a.bin", 100), listedFile("en/b.bin", 20), listedFile("c.bin", 3)};
    EXPECT_EQ(folder.missingBytes(required), 23);
    EXPECT_EQ(folder.missingBytes({}), 0);
}

TEST_F(PackageFolderTest, PackagePresentRule)
{
    struct Case {
        const char *name;
        LearnLanguage language;
        QStringList files; // created in Models
        std::vector<PackageManifest::File> required;
        bool present;
    };
    const QString model = PackageFolder::kPreparedModel;
    // The second entry is bound to level A1 and is not put on disk in any case. The package can
    // still be present, because only entries without a level are looked at.
    const std::vector<PackageManifest::File> levelFree{listedFile("voices.bin"), listedFile("A1.bin", 5, "A1")};
    // The prepared model is needed in every case that is present. Beyond it, the language's own
    // marker is enough. The plain installed.json speaks for German alone, and not when an English
    // marker lies beside it. Failing these, every required file without a level must be there with
    // its sidecar, and at least one such file must exist, so an empty or purely level-bound list
    // does not pass.
    const std::vector<Case> cases{
        {"nothing", LearnLanguage::de, {}, {}, false},
        {"marker without prepared model", LearnLanguage::de, {"installed-de.json", "installed.json"}, {}, false},
        {"German marker", LearnLanguage::de, {model, "installed-de.json"}, {}, true},
        {"English marker", LearnLanguage::en, {model, "installed-en.json"}, {}, true},
        {"old German record, no markers", LearnLanguage::de, {model, "installed.json"}, {}, true},
        {"record of an English install is not German's", LearnLanguage::de,
         {model, "installed.json", "installed-en.json"}, {}, false},
        {"record alone is not English's", LearnLanguage::en, {model, "installed.json"}, {}, false},
        {"another language's marker", LearnLanguage::fa, {model, "installed-en.json"}, {}, false},
        {"level-free files with sidecars", LearnLanguage::en,
         {model, "voices.bin", "voices.bin.sha256"}, levelFree, true},
        {"a level-free sidecar missing", LearnLanguage::en, {model, "voices.bin"}, levelFree, false},
        {"only level-bound required", LearnLanguage::en, {model}, {listedFile("A1.bin", 5, "A1")}, false},
        {"no manifest", LearnLanguage::en, {model}, {}, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        // A separate folder for each case, because a marker left over from one case would decide
        // the next.
        PackageFolder own(env.path(QStringLiteral("case%1").arg(n++)));
        own.ensureFolders();
        // Each file gets the same small JSON text, even the model and the sidecars, so the result
        // can depend only on which files exist.
        for (const QString &name : c.files)
            ASSERT_TRUE(env.writeFileAt(own.path(name), "{\"version\":1}"));
        EXPECT_EQ(own.computeFilesPresent(c.language, c.required), c.present) << c.name;
    }
}

TEST_F(PackageFolderTest, PresenceTestsExistenceOnlyNotTheDigest)
{
    put(PackageFolder::kPreparedModel);
    // The sidecar exists but does not match, which separates the two questions: the package counts
    // as present, while this one file does not count as installed.
    install("voices.bin", "stale digest");
    EXPECT_TRUE(folder.computeFilesPresent(LearnLanguage::en, {listedFile("voices.bin")}));
    EXPECT_FALSE(folder.isInstalled(listedFile("voices.bin")));
}

TEST_F(PackageFolderTest, RequiredFilesFollowLanguageLevelAndOptional)
{
    PackageManifest manifest;
    // The arguments after the path are size, level, language and the optional flag. An entry
    // without a language is German, and one without a level belongs to every level.
    manifest.files = {
        listedFile("model.pt"),                                          // German by default, every level
        listedFile("all.bin", 1, std::nullopt, "all"),                   // every language
        listedFile("de-A1.bin", 1, "A1"),                                // German A1
        listedFile("de-B1.bin", 1, "B1"),                                // German B1
        listedFile("en/lexicon.json", 1, std::nullopt, "en"),            // English only
        listedFile("en/B1.bin", 1, "B1", "en"),                          // English B1
        listedFile("video.mp4", 1, std::nullopt, "all", true),           // optional: never
        listedFile("video-A1.mp4", 1, "A1", std::nullopt, true),         // optional: never
        listedFile("explicit-false.bin", 1, std::nullopt, "de", false),  // optional false: as absent
    };
    struct Case {
        const char *name;
        LearnLanguage language;
        std::set<std::string> levels;
        QStringList expected;
    };
    // The lists are compared in order, so the selection must keep the manifest's order. English at
    // A1 leaves out en/B1.bin for its level, and German files do not leak into another language
    // even when the level fits, as de-A1.bin shows for Persian.
    const std::vector<Case> cases{
        {"German A1", LearnLanguage::de, {"A1"}, {"model.pt", "all.bin", "de-A1.bin", "explicit-false.bin"}},
        {"German A1+B1", LearnLanguage::de, {"A1", "B1"},
         {"model.pt", "all.bin", "de-A1.bin", "de-B1.bin", "explicit-false.bin"}},
        {"English A1", LearnLanguage::en, {"A1"}, {"all.bin", "en/lexicon.json"}},
        {"English B1", LearnLanguage::en, {"B1"}, {"all.bin", "en/lexicon.json", "en/B1.bin"}},
        {"Persian", LearnLanguage::fa, {"A1"}, {"all.bin"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(entryPaths(PackageSelection::requiredFiles(&manifest, c.language, c.levels)), c.expected) << c.name;
    // Without a manifest the selection is empty, so callers need not test the pointer first.
    EXPECT_TRUE(PackageSelection::requiredFiles(nullptr, LearnLanguage::de, {"A1"}).empty());

    PackageManifest onlyOptional;
    onlyOptional.files = {listedFile("video.mp4", 1, std::nullopt, "all", true)};
    const auto required = PackageSelection::requiredFiles(&onlyOptional, LearnLanguage::de, {"A1"});
    EXPECT_TRUE(required.empty());
    // The prepared model is put in place so that the answer below rests on the empty list alone:
    // having nothing required must not read as having everything.
    put(PackageFolder::kPreparedModel);
    EXPECT_FALSE(folder.computeFilesPresent(LearnLanguage::de, required));
}

TEST_F(PackageFolderTest, WantedLevelsAreTheLearnersLevelAndTheExtraLevelsOfThatLanguage)
{
    // With no settings stored, the learner's level is A1 and there are no extra levels.
    EXPECT_EQ(PackageSelection::wantedLevelSet(env.settings(), LearnLanguage::de), (std::set<std::string>{"A1"}));
    // German uses the keys without a suffix and other languages append their code, so the values
    // set for English below must not show up in the German set. Once a level is stored, the
    // default A1 is gone: German gives A2 and B1.
    env.settings().setValue("learnerLevel", "B1");
    env.settings().setValue("wantedLevels", QStringList{"A2"});
    env.settings().setValue("learnerLevel-en", "C1");
    env.settings().setValue("wantedLevels-en", QStringList{"A1", "B2"});
    EXPECT_EQ(PackageSelection::wantedLevelSet(env.settings(), LearnLanguage::de), (std::set<std::string>{"A2", "B1"}));
    EXPECT_EQ(PackageSelection::wantedLevelSet(env.settings(), LearnLanguage::en), (std::set<std::string>{"A1", "B2", "C1"}));
    // Not validated.
    env.settings().setValue("learnerLevel-fa", "Z9");
    EXPECT_EQ(PackageSelection::wantedLevelSet(env.settings(), LearnLanguage::fa), (std::set<std::string>{"Z9"}));
}

TEST_F(PackageFolderTest, InstallRecordsRoundTripAndUnreadableOnesReadAsZero)
{
    // Zero means that there is no usable record, the same answer as for a broken one.
    EXPECT_EQ(folder.installedVersion(), 0);
    folder.writeInstalled(12, LearnLanguage::en);
    EXPECT_EQ(folder.installedVersion(), 12);
    // The exact bytes matter, not only the value: both the record and the language's marker hold
    // this text.
    EXPECT_EQ(env.readFile("Models/installed.json"), "{\"version\":12}");
    EXPECT_EQ(env.readFile("Models/installed-en.json"), "{\"version\":12}");
    // A silent install writes the record only.
    folder.writeInstalled(13, std::nullopt);
    // Without a language the record moves on to 13, while the English marker keeps 12 and no
    // German marker appears.
    EXPECT_EQ(folder.installedVersion(), 13);
    EXPECT_EQ(env.readFile("Models/installed-en.json"), "{\"version\":12}");
    EXPECT_FALSE(folder.exists("installed-de.json"));

    // In turn: cut off, no version member, a version given as text, a text member beside a good
    // version, and an array instead of an object. The fourth shows that a readable version alone
    // is not enough.
    for (const QByteArray &broken : {QByteArray("{\"version\":"), QByteArray("{\"v\":3}"), QByteArray("{\"version\":\"3\"}"),
                                     QByteArray("{\"version\":3,\"note\":\"x\"}"), QByteArray("[3]")}) {
        put("installed.json", broken);
        EXPECT_EQ(folder.installedVersion(), 0) << broken.toStdString();
    }
}

TEST_F(PackageFolderTest, RecordsAndSidecarsAreWrittenAtomicallyAndAFailureKeepsThePreviousFile)
{
    auto fs = std::make_shared<quendal::testing::FaultyFileSystem>();
    // From here on the folder's writes go through the recording file system, which the test keeps
    // a pointer to so it can make them fail later.
    UserFile::setFileSystem(fs);

    folder.writeInstalled(4, LearnLanguage::de);
    folder.cacheManifest("{\"version\":4,\"files\":[]}");
    folder.writeSidecar("en/voices.bin", kEntryDigest);
    // Calls are recorded under the bare file name, so the sidecar written to the en folder shows
    // up without it.
    EXPECT_TRUE(fs->calls.contains("openAtomic installed.json"));
    EXPECT_TRUE(fs->calls.contains("openAtomic installed-de.json"));
    EXPECT_TRUE(fs->calls.contains("openAtomic manifest.json"));
    EXPECT_TRUE(fs->calls.contains("openAtomic voices.bin.sha256"));
    EXPECT_EQ(env.readFile("Models/en/voices.bin.sha256"), kEntryDigest.toLatin1()); // no line break

    // Every write from here on fails as if the disk were full, while reading still works, so the
    // old contents can be checked afterwards.
    fs->writeFails = ENOSPC;
    folder.writeInstalled(5, LearnLanguage::de); // ignored
    folder.cacheManifest("{\"version\":5,\"files\":[]}");
    // Records and the cached manifest swallow the failure, but a sidecar reports it, because
    // without its sidecar a file does not count as installed.
    EXPECT_THROW(folder.writeSidecar("en/voices.bin", QString(64, 'f')), DomainError);
    // The earlier contents survive, since the atomic write replaces a file only when it has
    // succeeded: version 4 is still read, not 5 and not the zero of a damaged record.
    EXPECT_EQ(folder.installedVersion(), 4);
    EXPECT_EQ(folder.cachedManifest()->version, 4);
    EXPECT_EQ(env.readFile("Models/en/voices.bin.sha256"), kEntryDigest.toLatin1());
}

TEST_F(PackageFolderTest, CachedManifestIsReadOnlyWhenItDecodes)
{
    // A missing file gives no manifest and raises no error.
    EXPECT_FALSE(folder.cachedManifest());
    folder.cacheManifest("{\"version\":2,\"files\":[{\"path\":\"a\",\"url\":\"https://h/a\",\"sha256\":\"x\",\"bytes\":1}]}");
    ASSERT_TRUE(folder.cachedManifest());
    EXPECT_EQ(folder.cachedManifest()->files.size(), 1u);
    // Written straight to disk, past cacheManifest(), so the check on reading is what gets tested.
    // The text is valid JSON and differs from the one above only in a path that climbs out of the
    // folder, and that one entry makes the whole manifest unusable.
    put("manifest.json", "{\"version\":2,\"files\":[{\"path\":\"../a\",\"url\":\"https://h/a\",\"sha256\":\"x\",\"bytes\":1}]}");
    EXPECT_FALSE(folder.cachedManifest());
}

} // namespace
