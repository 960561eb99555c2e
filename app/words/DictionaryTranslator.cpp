/*
 * Answers availability and translation requests for language pairs from dictionaries in one
 * folder. Both requests become jobs for answer(), which runs them on a single worker thread and
 * queues each result to the thread of m_replies. The jobs share a Shelf, which opens a dictionary
 * on first use and moves one that fails during a look-up from the open map to the broken set.
 */
#include "app/words/DictionaryTranslator.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include <QFileInfo>

#include "app/foundation/log/Log.h"
#include "app/words/DictionaryFile.h"
#include "core/dictionary/DictionaryError.h"
#include "core/dictionary/DictionaryNames.h"

namespace quendal {

// The dictionaries opened so far, each opened once; those found corrupt are remembered so that
// they are logged once and never tried again.
class DictionaryTranslator::Shelf {
public:
    explicit Shelf(QString folder) : m_folder(std::move(folder)) {}

    // The pair's dictionary, or null when it is not installed or unusable.
    DictionaryFile *open(const QString &from, const QString &to)
    {
        const auto name = freedictName(from.toStdString(), to.toStdString());
        if (!name)
            return nullptr;
        const QString base = m_folder + QLatin1Char('/') + QString::fromStdString(*name);
        // The lock covers both the search and the opening, since m_open and m_broken must change
        // together with what was found in them.
        std::lock_guard lock(m_mutex);
        if (m_broken.contains(base))
            return nullptr;
        if (const auto it = m_open.find(base); it != m_open.end())
            return it->second.get();
        // Only a pair with both files absent counts as not installed. With just one of them
        // present, the DictionaryFile constructor throws and the pair is marked broken.
        if (!QFileInfo::exists(base + QLatin1String(".index")) && !QFileInfo::exists(base + QLatin1String(".dict.dz")))
            return nullptr; // not installed: nothing to say
        try {
            // The constructor runs before emplace() does, so a failed opening leaves no entry in
            // m_open.
            return m_open.emplace(base, std::make_unique<DictionaryFile>(base)).first->second.get();
        } catch (const DictionaryError &error) {
            markBroken(base, error);
            return nullptr;
        }
    }

    std::optional<QString> translate(const std::vector<LookupForm> &forms, const QString &from, const QString &to)
    {
        // m_open keeps ownership, and the pointer is used after open() has released the lock. This
        // relies on the single worker: entries are erased only further down in this method, so no
        // other look-up can remove the dictionary meanwhile.
        DictionaryFile *dictionary = open(from, to);
        if (!dictionary)
            return std::nullopt;
        try {
            if (const auto found = dictionary->translate(forms))
                return QString::fromStdString(*found);
        } catch (const DictionaryError &error) {
            // Locked only here because open() takes the same mutex, which isn't recursive.
            std::lock_guard lock(m_mutex);
            const auto it = std::find_if(m_open.begin(), m_open.end(),
                                         [&](const auto &open) { return open.second.get() == dictionary; });
            if (it != m_open.end()) {
                // Marking comes before erasing, since the key passed by reference lives in the map
                // node that erase() destroys.
                markBroken(it->first, error);
                m_open.erase(it);
            }
        }
        return std::nullopt;
    }

private:
    // The caller must hold m_mutex, as both callers here do.
    void markBroken(const QString &base, const DictionaryError &error)
    {
        m_broken.insert(base);
        Log::warn(Log::Area::content, QStringLiteral("dictionary %1 unusable: %2")
                                          .arg(QFileInfo(base).fileName(), QString::fromUtf8(error.what())));
    }

    const QString m_folder;
    std::mutex m_mutex;
    std::map<QString, std::unique_ptr<DictionaryFile>> m_open;
    std::set<QString> m_broken;
};

// The folder comes from m_setup because setup has already been moved from. This needs m_setup to
// stay declared before m_shelf.
DictionaryTranslator::DictionaryTranslator(Setup setup)
    : m_setup(std::move(setup)), m_shelf(std::make_shared<Shelf>(m_setup.folder))
{
    // Filled in once, so translate() can call m_setup.forms without a check. The default ignores
    // the language.
    if (!m_setup.forms)
        m_setup.forms = [](const QString &text, const QString &) { return lookupForms(text.toStdString(), nullptr); };
    // One worker: look-ups run one after the other and never touch a dictionary at once.
    m_worker.setMaxThreadCount(1);
}

DictionaryTranslator::~DictionaryTranslator()
{
    // Jobs that haven't started are dropped and their replies never run. The wait is needed
    // because a running job still posts to m_replies through a raw pointer.
    m_worker.clear();
    m_worker.waitForDone();
}

template <class Result> void DictionaryTranslator::answer(std::function<Result()> job, std::function<void(Result)> reply)
{
    QObject *replies = &m_replies;
    m_worker.start([job = std::move(job), reply = std::move(reply), replies]() mutable {
        Result result = job();
        // Queued: the reply runs on the UI thread, and never if the translator is gone by then.
        QMetaObject::invokeMethod(
            replies, [reply = std::move(reply), result = std::move(result)] { reply(result); }, Qt::QueuedConnection);
    });
}

void DictionaryTranslator::availability(const QString &from, const QString &to, AvailabilityReply reply)
{
    std::shared_ptr<Shelf> shelf = m_shelf;
    answer<Availability>(
        [shelf, from, to] { return shelf->open(from, to) ? Availability::installed : Availability::unsupported; },
        std::move(reply));
}

void DictionaryTranslator::translate(const QString &text, const QString &from, const QString &to, TranslationReply reply)
{
    std::shared_ptr<Shelf> shelf = m_shelf;
    // The forms are worked out on the calling thread; only the finished list travels to the
    // worker.
    std::vector<LookupForm> forms = m_setup.forms(text, from);
    answer<std::optional<QString>>([shelf, forms = std::move(forms), from, to] { return shelf->translate(forms, from, to); },
                                   std::move(reply));
}

} // namespace quendal
