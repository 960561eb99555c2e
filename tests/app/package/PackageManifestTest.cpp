/*
 * Feeds small JSON documents, built in memory, to PackageManifest::decode and checks either the
 * decoded values or that decoding throws json::DecodeError. The helpers start from an entry that
 * decodes, tests alter a copy of it, and the exception is turned into a bool so that tables can
 * state the expected outcome per row. Refusal covers the whole document: a single bad entry leaves
 * no partial manifest. The tests share only constants and pure helpers, so they can run in any
 * order.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/package/PackageManifest.h"
#include "core/json/StrictJson.h"

using namespace quendal;

namespace {

using Json = json::Json;

// Written into entries and compared as text on the way back; no file is hashed in these tests.
const char kManifestDigest[] = "a3f1c0de00000000000000000000000000000000000000000000000000000001";

// Holds just the four keys an entry cannot do without, so erasing one makes it fail and adding one
// tests an optional key. It is returned by value, which lets each case change its own copy.
Json manifestEntry()
{
    return Json{{"path", "voices.bin"}, {"url", "https://host.example/voices.bin"}, {"sha256", kManifestDigest}, {"bytes", 1024}};
}

// The version is a Json value and not an int so that cases can pass a wrong type, such as "1" or
// 1.5, through the same helper.
QByteArray document(const Json &files, Json version = 3)
{
    return QByteArray::fromStdString(Json{{"version", version}, {"files", files}}.dump());
}

QByteArray withEntry(const Json &file) { return document(Json::array({file})); }

// Only json::DecodeError counts as a refusal. Another exception type leaves this function and
// fails the test instead of passing as an expected false.
bool decodes(const QByteArray &doc)
{
    try {
        PackageManifest::decode(doc);
        return true;
    } catch (const json::DecodeError &) {
        return false;
    }
}

TEST(PackageManifest, DecodesEveryFieldAndIgnoresUnknownKeys)
{
    Json full = manifestEntry();
    full["path"] = "en/sentences-B1.bin";
    full["level"] = "B1";
    full["optional"] = false;
    full["video"] = "intro";
    full["lang"] = "tr";
    full["learn"] = "en";
    full["colour"] = "blue";
    // Unknown keys sit at both levels here: "generator" beside the file list and "colour" inside
    // an entry.
    Json doc{{"version", 7}, {"files", Json::array({full, manifestEntry()})}, {"generator", {{"name", "x"}}}};
    const PackageManifest manifest = PackageManifest::decode(QByteArray::fromStdString(doc.dump()));

    EXPECT_EQ(manifest.version, 7);
    // Must stop the test on failure, because both entries are indexed below.
    ASSERT_EQ(manifest.files.size(), 2u);
    const PackageManifest::File &f = manifest.files[0];
    EXPECT_EQ(f.path, "en/sentences-B1.bin");
    EXPECT_EQ(f.url, "https://host.example/voices.bin");
    EXPECT_EQ(f.sha256, kManifestDigest);
    EXPECT_EQ(f.bytes, 1024);
    EXPECT_EQ(f.level, QString("B1"));
    EXPECT_EQ(f.optional, false);
    EXPECT_EQ(f.video, QString("intro"));
    EXPECT_EQ(f.lang, QString("tr"));
    EXPECT_EQ(f.learn, QString("en"));
    // Absent optional keys stay absent.
    const PackageManifest::File &plain = manifest.files[1];
    EXPECT_FALSE(plain.level || plain.optional || plain.video || plain.lang || plain.learn);
    // 64-bit sizes.
    Json big = manifestEntry();
    // More than 32 bits can hold: cut to 32 bits, 5,000,000,000 would come back as 705,032,704.
    big["bytes"] = 5'000'000'000LL;
    EXPECT_EQ(PackageManifest::decode(withEntry(big)).files[0].bytes, 5'000'000'000LL);
}

TEST(PackageManifest, RefusesMissingKeysAndWrongTypesAsAWhole)
{
    struct Case {
        const char *name;
        QByteArray doc;
    };
    std::vector<Case> cases;
    cases.push_back({"no version", QByteArray::fromStdString(Json{{"files", Json::array()}}.dump())});
    cases.push_back({"no files", QByteArray::fromStdString(Json{{"version", 1}}.dump())});
    cases.push_back({"version as text", document(Json::array(), "1")});
    cases.push_back({"fractional version", document(Json::array(), 1.5)});
    cases.push_back({"files not an array", QByteArray::fromStdString(Json{{"version", 1}, {"files", manifestEntry()}}.dump())});
    cases.push_back({"root an array", "[]"});
    // Cut off after the comma. The parser's failure has to arrive as a DecodeError too, since
    // decodes catches nothing else.
    cases.push_back({"not JSON", "{\"version\": 1,"});
    // Four documents, each lacking one required key while the other three stay valid.
    for (const char *key : {"path", "url", "sha256", "bytes"}) {
        Json missing = manifestEntry();
        missing.erase(key);
        cases.push_back({key, withEntry(missing)});
    }
    // A list of pairs and not a map, because "bytes" occurs twice: once as text, once as a
    // fraction. The keys from "level" on may be absent, but when present they must have the right
    // type.
    const std::vector<std::pair<const char *, Json>> wrongTypes{
        {"path", 3}, {"url", true}, {"sha256", Json::array()}, {"bytes", "1024"}, {"bytes", 10.5},
        {"level", 1}, {"optional", "true"}, {"video", 2}, {"lang", false}, {"learn", Json::object()}};
    for (const auto &[key, value] : wrongTypes) {
        Json wrong = manifestEntry();
        wrong[key] = value;
        cases.push_back({key, withEntry(wrong)});
    }
    // One bad entry among good ones still refuses the whole manifest.
    Json bad = manifestEntry();
    bad.erase("bytes");
    cases.push_back({"second entry", document(Json::array({manifestEntry(), bad}))});

    for (const Case &c : cases)
        EXPECT_FALSE(decodes(c.doc)) << c.name << ": " << c.doc.toStdString();
    // The control: the untouched entry decodes, so the refusals above come from the alteration and
    // not from the helpers.
    EXPECT_TRUE(decodes(withEntry(manifestEntry())));
}

TEST(PackageManifest, RefusesEntriesThatReachOutsideTheFolderOrComeFromUntrustedAddresses)
{
    struct Case {
        std::string path;
        std::string url;
        bool accepted;
    };
    const std::string https = "https://host.example/f";
    // Path rows keep the https address and address rows keep f.bin, so a row has one possible
    // reason for its outcome. "a/./b.bin" passes because it still names a file, while "." and "./"
    // name only the folder. "en/.." is refused although it goes no higher than the folder itself.
    // The literal with \x01 is split because the c and e that follow are hex digits and would be
    // read as part of the escape.
    const std::vector<Case> cases{
        {"PhonemeRecognizer.pt", https, true},
        {"en/lexicon.json", https, true},
        {"a/./b.bin", https, true},
        {"", https, false},
        {"/etc/passwd", https, false},
        {"../outside.bin", https, false},
        {"en/../../outside.bin", https, false},
        {"en/..", https, false},
        {".", https, false},
        {"./", https, false},
        {"en\\voices.bin", https, false},
        {"en/", https, false},
        {"voices\n.bin", https, false},
        {std::string("voi\x01" "ces.bin"), https, false},
        {"voices\x7f.bin", https, false},
        {"f.bin", "http://127.0.0.1:8080/f", true},
        {"f.bin", "http://127.4.5.6/f", true},
        {"f.bin", "http://[::1]:9000/f", true},
        {"f.bin", "http://localhost/f", true},
        {"f.bin", "file:///srv/package/f.bin", true},
        {"f.bin", "http://host.example/f", false},
        {"f.bin", "http://10.0.0.1/f", false},
        {"f.bin", "ftp://host.example/f", false},
        {"f.bin", "javascript:alert(1)", false},
        {"f.bin", "data:text/plain,hi", false},
        {"f.bin", "relative/f.bin", false},
        // Does not parse: left to the transfer, which refuses that one file.
        {"f.bin", "https://exa mple.com/f", true},
    };
    for (const Case &c : cases) {
        // Dumping escapes the newline and the \x01 character, so those documents remain valid JSON
        // and it is the path that gets refused, not the syntax.
        Json e = manifestEntry();
        e["path"] = c.path;
        e["url"] = c.url;
        EXPECT_EQ(decodes(withEntry(e)), c.accepted) << "path «" << c.path << "» url «" << c.url << "»";
    }
}

TEST(PackageManifest, RefusesEntriesNamingTheAppsOwnRecords)
{
    // Matching ignores case and a leading "./", as "./Manifest.JSON" shows. It is not a plain
    // prefix test for every name: "installed-de.json" is refused but "installed-notes.txt" is
    // allowed.
    const std::vector<std::pair<std::string, bool>> cases{
        {"manifest.json", false},
        {"./Manifest.JSON", false},
        {"installed.json", false},
        {"installed-de.json", false},
        {"installed-fa.json", false},
        {"PhonemeRecognizer.prepared.pt", false},
        {"PhonemeRecognizer.prepared.pt.new-12-0", false},
        {"PhonemeRecognizer.pending.json", false},
        {"downloads.json", false},
        {"voices.bin.sha256", false},
        {"en/lexicon.json.sha256", false},
        {".downloads/0a1b.part", false},
        // A file where the app keeps a language's folder.
        {"en", false},
        {"FA", false},
        // The same names inside a language folder, and the package's own files, are the package's.
        {"en/manifest.json", true},
        {"en/installed.json", true},
        {"PhonemeRecognizer.pt", true},
        {"phoneme_vocab.json", true},
        {"installed-notes.txt", true},
    };
    for (const auto &[path, accepted] : cases) {
        Json e = manifestEntry();
        e["path"] = path;
        EXPECT_EQ(decodes(withEntry(e)), accepted) << path;
    }
}

TEST(PackageManifest, RefusesEntriesThatCannotAllBeInstalled)
{
    // Entries differ in their path alone. They share address, digest and size, which is no reason
    // for refusal, as the first row below shows.
    const auto at = [](const std::string &path) {
        Json e = manifestEntry();
        e["path"] = path;
        return e;
    };
    struct Case {
        std::vector<std::string> paths;
        bool accepted;
    };
    // Clashes are judged by whole path parts: "en/lexicon.json" is a textual prefix of
    // "en/lexicon.json.gz", yet both fit. The order of entries does not matter either, since "a/b"
    // is refused after "a/b/c.bin" just as "en/clips" is before its child.
    const std::vector<Case> cases{
        {{"voices.bin", "en/voices.bin", "fa/voices.bin"}, true},
        {{"en/lexicon.json", "en/lexicon.json.gz"}, true},
        // One path twice, however spelt: each download would undo the other's.
        {{"voices.bin", "voices.bin"}, false},
        {{"en/voices.bin", "en/./voices.bin"}, false},
        {{"Voices.bin", "voices.BIN"}, false},
        // A file where another entry needs a folder.
        {{"en/clips", "en/clips/a.m4a"}, false},
        {{"a/b/c.bin", "a/b"}, false},
    };
    for (const Case &c : cases) {
        Json files = Json::array();
        for (const std::string &path : c.paths)
            files.push_back(at(path));
        EXPECT_EQ(decodes(document(files)), c.accepted) << files.dump();
    }
}

TEST(PackageManifest, RefusesMoreEntriesThanAPackageHas)
{
    // Numbers the paths f0.bin, f1.bin and so on, because a repeated path would be refused for
    // that reason and hide the count limit.
    const auto entries = [](std::size_t count) {
        Json files = Json::array();
        for (std::size_t i = 0; i < count; ++i) {
            Json e = manifestEntry();
            e["path"] = "f" + std::to_string(i) + ".bin";
            files.push_back(e);
        }
        return document(files);
    };
    // Three languages at A1–C1 need about 500.
    EXPECT_EQ(PackageManifest::decode(entries(600)).files.size(), 600u);
    // The limit is inclusive: kMaxFiles entries decode and one more does not.
    EXPECT_EQ(PackageManifest::decode(entries(PackageManifest::kMaxFiles)).files.size(),
              std::size_t(PackageManifest::kMaxFiles));
    EXPECT_FALSE(decodes(entries(PackageManifest::kMaxFiles + 1)));
}

TEST(PackageManifest, RefusesNegativeOrAbsurdSizes)
{
    // The nearest values outside the accepted range on either side: one below zero and one above
    // the maximum.
    for (const long long bytes : {-1LL, PackageManifest::kMaxFileBytes + 1}) {
        Json e = manifestEntry();
        e["bytes"] = bytes;
        EXPECT_FALSE(decodes(withEntry(e))) << bytes;
    }
    // Zero is the lower end of the range, so an empty file may be listed.
    Json zero = manifestEntry();
    zero["bytes"] = 0;
    EXPECT_TRUE(decodes(withEntry(zero)));
}

} // namespace
