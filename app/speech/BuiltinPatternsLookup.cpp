// The table of the current learning language, read from its file (apart from the decoding,
// which needs no file).
#include "app/speech/BuiltinPatterns.h"

#include <map>
#include <memory>
#include <mutex>

#include <QDateTime>
#include <QFileInfo>

#include "app/foundation/files/AppPaths.h"
#include "app/foundation/files/WholeFile.h"
#include "app/foundation/settings/LearnLanguage.h"

namespace quendal::BuiltinPatterns {

namespace {

// The table read from one file, with what the file looked like then.
struct Loaded {
    QString path;
    QDateTime modified;
    qint64 size = -1;
    std::shared_ptr<const Table> table;
};

std::shared_ptr<const Table> readTable(const QString &path)
{
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return std::make_shared<const Table>();
    try {
        return std::make_shared<const Table>(decode(std::string_view(bytes->constData(), std::size_t(bytes->size()))));
    } catch (const std::exception &) {
        return std::make_shared<const Table>();
    }
}

// The table of a learning language; read again when its file is another one or has changed, so
// new package content is seen without a restart.
std::shared_ptr<const Table> tableOf(LearnLanguage language)
{
    static std::mutex mutex;
    static std::map<LearnLanguage::Value, Loaded> loaded;

    const auto url = language.contentURL(QString::fromLatin1(kContentName));
    const QString path = url ? AppPaths::localPath(*url) : QString();
    const QFileInfo info(path);
    const QDateTime modified = path.isEmpty() ? QDateTime() : info.lastModified();
    const qint64 size = path.isEmpty() ? -1 : info.size();

    const std::lock_guard lock(mutex);
    Loaded &entry = loaded[language];
    if (!entry.table || entry.path != path || entry.modified != modified || entry.size != size)
        entry = {path, modified, size, path.isEmpty() ? std::make_shared<const Table>() : readTable(path)};
    return entry.table;
}

} // namespace

std::optional<std::vector<std::string>> lookup(std::string_view word, LearnLanguage language)
{
    return find(*tableOf(language), word);
}

} // namespace quendal::BuiltinPatterns
