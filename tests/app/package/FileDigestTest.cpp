/*
 * Checks the streamed file digest against Qt's one-shot SHA-256 of the same bytes, at sizes around
 * the read size, and the failure for a missing file.
 */
#include <QCryptographicHash>
#include <gtest/gtest.h>

#include "app/foundation/errors/ErrorMapping.h"
#include "app/package/FileDigest.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;

namespace {

TEST(FileDigest, HashesAcrossReadBoundariesAndFailsLoudlyForAMissingFile)
{
    quendal::testing::TempAppEnvironment env;
    struct Case {
        const char *name;
        qint64 size;
    };
    for (const Case &c : {Case{"empty", 0}, Case{"one byte", 1}, Case{"exactly one read", FileDigest::kReadSize},
                          Case{"two reads and a bit", 2 * FileDigest::kReadSize + 17}}) {
        QByteArray bytes(c.size, Qt::Uninitialized);
        // The shifted term keeps the bytes from repeating every 256: byte 0 is 0, byte 512 is 1.
        for (qint64 i = 0; i < c.size; ++i)
            bytes[i] = char((i * 131) ^ (i >> 9));
        ASSERT_TRUE(env.writeFile("f.bin", bytes));
        const QString expected = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        EXPECT_EQ(FileDigest::ofFile(env.path("f.bin")), expected) << c.name;
    }
    // SHA-256 gives 32 bytes, two hex digits each.
    EXPECT_EQ(FileDigest::ofFile(env.path("f.bin")).size(), 64);
    // A missing file must throw, not yield the valid digest of empty input.
    EXPECT_THROW(FileDigest::ofFile(env.path("none.bin")), DomainError);
    EXPECT_EQ(FileDigest::sha256Hex(QByteArray::fromHex("00ff10")), "00ff10");
}

} // namespace
