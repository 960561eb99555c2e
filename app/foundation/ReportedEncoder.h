#pragma once
// An encoder for UserFile::encodeAndSave that also tells the learner when the data cannot be
// encoded: nothing reaches the file then, and every later save would fail the same way, so a
// log line alone would hide lost work.
#include <exception>
#include <utility>

#include <QString>

#include "app/foundation/AppError.h"
#include "app/foundation/ErrorCenter.h"
#include "app/foundation/UserFile.h"

namespace quendal {

namespace detail {
inline void postEncodeFailure(const QString &key, const QString &why)
{
    const QString debug = QStringLiteral("not encoded: ") + why;
    ErrorCenter::post(AppError(ErrorArea::storage, AppErrorKind::saveFailed(key), debug), QStringLiteral("save.") + key);
}
} // namespace detail

// Wraps `encode`: a throw is posted as saveFailed(key) once under "save.<key>" and rethrown,
// so UserFile logs "<file> not encoded: <reason>" and writes nothing. Safe on any thread.
template <class Encode> auto reportedEncoder(QString key, Encode encode)
{
    return [key = std::move(key), encode = std::move(encode)](const auto &value) {
        try {
            return encode(value);
        } catch (const std::exception &error) {
            detail::postEncodeFailure(key, QString::fromUtf8(error.what()));
            throw;
        } catch (...) {
            detail::postEncodeFailure(key, UserFile::describe(std::current_exception()));
            throw;
        }
    };
}

} // namespace quendal
