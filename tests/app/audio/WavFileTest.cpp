// Writing takes as WAVE files: limits of the format and what a failure leaves behind.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/mman.h>

#include "app/audio/WavFile.h"
#include "app/foundation/errors/ErrorMapping.h"

using namespace quendal;

namespace {

// Address space for `count` samples that reads as silence and costs no memory until touched.
class SilentSamples {
public:
    explicit SilentSamples(std::uint64_t count) : m_bytes(count * sizeof(float))
    {
        m_data = ::mmap(nullptr, m_bytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    }
    ~SilentSamples()
    {
        if (m_data != MAP_FAILED)
            ::munmap(m_data, m_bytes);
    }
    bool ok() const { return m_data != MAP_FAILED; }
    std::span<const float> span() const { return {static_cast<const float *>(m_data), m_bytes / sizeof(float)}; }

private:
    std::size_t m_bytes;
    void *m_data;
};

TEST(WavFileTest, MoreSamplesThanAWaveFileHoldsFailBeforeAnythingIsWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("long.wav");
    // 2^32 − 1 samples (the most a 32-bit count holds) and one more: both far beyond what a
    // WAVE file's 32-bit sizes allow for float samples, as is the first sample too many.
    for (const std::uint64_t count : {WavFile::kMaxSamples + 1, std::uint64_t(0xFFFFFFFFu), std::uint64_t(0x100000000u)}) {
        SCOPED_TRACE(count);
        SilentSamples samples(count);
        if (!samples.ok())
            GTEST_SKIP() << "no address space for " << count << " samples";
        try {
            WavFile::write(path, samples.span());
            ADD_FAILURE() << "no error";
        } catch (const DomainError &error) {
            EXPECT_EQ(error.form().domain, WavFile::kErrorDomain);
            EXPECT_EQ(error.form().code, int(WavFile::WriteError::tooManySamples));
            EXPECT_TRUE(error.form().description.contains(QString::number(count))) << error.what();
        }
        EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
}

// The limit above rests on the header size.
TEST(WavFileTest, HeaderSizeIsWhatTheEncoderWrites)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("one.wav");
    const float one = 0.5f;
    WavFile::write(path, std::span(&one, 1));
    EXPECT_EQ(QFileInfo(path).size(), qint64(WavFile::kHeaderBytes + sizeof(float)));
}

} // namespace
