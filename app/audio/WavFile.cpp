/*
 * Checks the request, lets libsndfile encode into the descriptor of a QSaveFile, and commits that
 * file under its final name. Errors found before the commit throw and leave the target as it was.
 * The value of errno is cleared before the system work and saved straight after, so that a
 * DomainError can carry the real cause.
 */
#include "app/audio/WavFile.h"

#include <cerrno>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <sndfile.h>

#include "app/foundation/errors/ErrorMapping.h"

namespace quendal::WavFile {

namespace {

DomainError failure(WriteError code, const QString &description)
{
    return DomainError(QString::fromLatin1(kErrorDomain), static_cast<qint64>(code), description);
}

} // namespace

void write(const QString &path, std::span<const float> samples, int sampleRate)
{
    if (samples.empty())
        throw failure(WriteError::nothingToWrite, QStringLiteral("nothing to write to ") + path);
    // With 80 header bytes and 4 bytes a sample the limit is 1073741803 samples, since (4294967295
    // - 80) / 4 is rounded down.
    if (samples.size() > kMaxSamples)
        throw failure(WriteError::tooManySamples, QStringLiteral("%1 samples do not fit one WAVE file (at most %2)")
                                                      .arg(samples.size())
                                                      .arg(kMaxSamples));
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir())
        throw DomainError::posix(ENOENT, QStringLiteral("no folder ") + folder);

    // Written beside the target and renamed over it when complete, so a failure leaves nothing.
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        // EIO stands in when the open failed without setting errno, so the error does not carry
        // the code 0.
        const int cause = errno ? errno : EIO;
        throw DomainError::posix(cause, QStringLiteral("cannot create ") + path + QStringLiteral(": ") + file.errorString());
    }
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    // The descriptor stays the property of QSaveFile, which still needs it for the commit;
    // sf_close must therefore not close it.
    SNDFILE *sound = sf_open_fd(file.handle(), SFM_WRITE, &info, /*close_desc=*/0);
    if (!sound)
        throw failure(WriteError::encoderFailed, QString::fromLocal8Bit(sf_strerror(nullptr)));
    // No normalisation or clipping: the take is kept exactly.
    sf_command(sound, SFC_SET_NORM_FLOAT, nullptr, SF_FALSE);
    sf_command(sound, SFC_SET_CLIPPING, nullptr, SF_FALSE);
    sf_command(sound, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    errno = 0;
    const sf_count_t written = sf_writef_float(sound, samples.data(), static_cast<sf_count_t>(samples.size()));
    // Both the errno and the encoder's text are taken before sf_close, which may change the first
    // and ends the handle needed for the second.
    const int writeErrno = errno;
    const QString encoderText = QString::fromLocal8Bit(sf_strerror(sound));
    const bool closed = sf_close(sound) == 0;
    if (written != static_cast<sf_count_t>(samples.size()) || !closed) {
        // A short write or a failed close makes the temporary file worthless, so it is discarded
        // before throwing.
        file.cancelWriting();
        if (writeErrno)
            throw DomainError::posix(writeErrno, QStringLiteral("cannot write ") + path);
        throw failure(WriteError::encoderFailed, encoderText);
    }
    // The encoder wrote through the descriptor; commit flushes, syncs and renames.
    errno = 0;
    if (!file.commit()) {
        const int cause = errno ? errno : EIO;
        throw DomainError::posix(cause, QStringLiteral("cannot save ") + path + QStringLiteral(": ") + file.errorString());
    }
}

} // namespace quendal::WavFile
