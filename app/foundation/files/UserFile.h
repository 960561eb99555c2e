#pragma once
// How every store reads and writes its learner file (a JSON file in Application Support).
// Learner data is never silently lost:
// - a file that exists but cannot be read is never written again while the process runs;
// - a file that reads but does not decode is moved (or copied) aside to a backup first;
// - writes are atomic (new file, fsync, rename, fsync of the folder);
// - every failure is logged (area "store") and reported to the error centre once per process
//   under "store.<key>" (reading) or "save.<key>" (writing).
// All calls are synchronous, safe from any thread, and never throw; reports reach the error
// centre on the UI thread after the call has returned.
//
//   auto loaded = UserFile::load<std::vector<SavedWord>>(path, "words", [](std::string_view text) {
//       return json::decodeDocument<std::vector<SavedWord>>(text, "words.json");
//   });
//   if (loaded.isOk()) m_words = std::move(loaded).value();
//   UserFile::encodeAndSave(m_words, path, "words", [](const auto &w) { return json::encode(w).dump(2); });
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <QByteArray>
#include <QString>
#include <QTimeZone>

#include "core/time/Instant.h"

namespace quendal {

class FileSystem;

namespace UserFile {

// The result of loading a learner file.
template <class T> class Loaded {
public:
    enum class Case { ok, unreadable, missing };

    // The file existed and decoded.
    static Loaded ok(T value) { return Loaded(Case::ok, std::move(value), std::nullopt); }
    // The file existed but is not usable; `backup` is where it was set aside, absent when it
    // could not be read at all or no backup could be made.
    static Loaded unreadable(std::optional<QString> backup)
    {
        return Loaded(Case::unreadable, std::nullopt, std::move(backup));
    }
    // No file at that path.
    static Loaded missing() { return Loaded(Case::missing, std::nullopt, std::nullopt); }

    Case which() const { return m_case; }
    bool isOk() const { return m_case == Case::ok; }
    bool isUnreadable() const { return m_case == Case::unreadable; }
    bool isMissing() const { return m_case == Case::missing; }

    // The decoded value; only for ok.
    const T &value() const & { return m_value.value(); }
    T &&value() && { return std::move(m_value).value(); }
    // The backup's path; only for unreadable, and only when one was made.
    const std::optional<QString> &backup() const { return m_backup; }

private:
    Loaded(Case c, std::optional<T> value, std::optional<QString> backup)
        : m_case(c), m_value(std::move(value)), m_backup(std::move(backup))
    {
    }

    Case m_case;
    std::optional<T> m_value;
    std::optional<QString> m_backup;
};

// A settings key whose data is protected like a file ("defaults:<key>" in the read-only set).
struct DefaultsKey {
    QString key;
};

namespace detail {
struct ReadResult {
    bool missing = false;
    std::optional<QByteArray> bytes; // absent: missing, or unreadable (already handled)
    std::optional<QString> backup;   // where an unreadable file was set aside
};
ReadResult readForLoad(const QString &path, const QString &key);
std::optional<QString> decodeFailed(const QString &path, const QString &key, std::exception_ptr error);
void encodeFailed(const QString &path, const QString &key, std::exception_ptr error);

template <class T, class Decoder> T decodeWith(Decoder &decode, const QByteArray &bytes)
{
    if constexpr (std::is_invocable_v<Decoder &, const QByteArray &>)
        return std::invoke(decode, bytes);
    else if constexpr (std::is_invocable_v<Decoder &, std::string_view>)
        return std::invoke(decode, std::string_view(bytes.constData(), std::size_t(bytes.size())));
    else
        static_assert(std::is_invocable_v<Decoder &, const QByteArray &>,
                      "a decoder takes the file's bytes as QByteArray or std::string_view");
}

inline QByteArray toBytes(QByteArray bytes) { return bytes; }
inline QByteArray toBytes(const std::string &text) { return QByteArray::fromStdString(text); }
} // namespace detail

// Reads and decodes the file at `path`. `decode` gets the whole file (QByteArray or
// std::string_view) and returns a T or throws (json::DecodeError, …). A file larger than
// json::maxDocumentBytes is not read and counts as one that does not decode. The first load
// of a path sweeps the temporaries a killed save left beside it. Never throws.
template <class T, class Decoder> Loaded<T> load(const QString &path, const QString &key, Decoder &&decode)
{
    detail::ReadResult read = detail::readForLoad(path, key);
    if (!read.bytes)
        return read.missing ? Loaded<T>::missing() : Loaded<T>::unreadable(std::move(read.backup));
    try {
        return Loaded<T>::ok(detail::decodeWith<T>(decode, *read.bytes));
    } catch (...) {
        return Loaded<T>::unreadable(detail::decodeFailed(path, key, std::current_exception()));
    }
}

// Replaces the file at `path` with `bytes` atomically, unless the path is read-only (then it
// only logs a warning). A failed write leaves the previous file as it was.
void save(const QByteArray &bytes, const QString &path, const QString &key);

// The atomic write under save(), for files that are not learner data (the language package's
// records and sidecars): ignores the read-only set, reports nothing, throws on failure
// (DomainError) and then leaves the previous file as it was.
void writeAtomically(const QByteArray &bytes, const QString &path);

// Encodes `value` with `encode` (returning QByteArray or std::string, or throwing
// json::EncodeError, …) and saves the result; an encoding failure is logged and nothing is written.
template <class T, class Encoder>
void encodeAndSave(const T &value, const QString &path, const QString &key, Encoder &&encode)
{
    QByteArray bytes;
    try {
        bytes = detail::toBytes(std::invoke(encode, value));
    } catch (...) {
        detail::encodeFailed(path, key, std::current_exception());
        return;
    }
    save(bytes, path, key);
}

// Moves, or failing that copies, the file to a free backup name beside it (see freeBackupURL).
// Returns the backup's path; nothing when neither worked, and then the path is made read-only.
std::optional<QString> backup(const QString &path);

// "<folder>/<base>.unreadable-YYYYMMDD-HHMMSS.json" for the file at `path` (base: its name
// without extension), the stamp in `zone`'s local time; a number ≥ 2 is appended to the stamp
// as "-<number>". Always ".json".
QString backupURL(const QString &path, Instant date, const QTimeZone &zone, int number = 1);
// The same in the time zone of the app's clock (the log's clock).
QString backupURL(const QString &path, Instant date);
// The first of backupURL(path, date, zone, 1, 2, …) at which nothing exists yet.
QString freeBackupURL(const QString &path, Instant date);

// The short text of an error for log lines and debug texts: "decoding «<decoder's message>»"
// for a json::DecodeError, "<domain> <code>" (e.g. "errno 28") for anything else.
QString describe(std::exception_ptr error);
QString describe(const std::exception &error);

// The process-wide read-only set: entries are only ever added, never removed.
void markReadOnly(const QString &path);
void markReadOnly(const DefaultsKey &key);
// An entry is a path or "defaults:<key>".
bool isReadOnly(const QString &entry);
bool isReadOnly(const DefaultsKey &key);
// "defaults:<key>".
QString readOnlyEntry(const DefaultsKey &key);

// The file system used; nullptr restores the real one (tests inject faults here).
void setFileSystem(std::shared_ptr<FileSystem> fileSystem);

} // namespace UserFile
} // namespace quendal
