/*
 * Loads hyphenation patterns once in the background and hands the result to the shared syllable
 * source. start() moves the state from idle to loading and gives the load to a worker; the worker
 * posts the outcome to the application object's thread, where finish() sets the final state. The
 * worker itself never touches the dictionary's members.
 */
#include "app/speech/HyphenationDictionary.h"

#include <stdexcept>

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

#include "app/foundation/errors/ErrorMapping.h"
#include "app/foundation/files/WholeFile.h"
#include "app/foundation/log/Log.h"
#include "core/visuals/LibhyphenHyphenator.h"

namespace quendal {
namespace {

// The German patterns are about 1 MB; anything far larger is not a pattern file.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

void runOnThreadPool(std::function<void()> job) { QThreadPool::globalInstance()->start(std::move(job)); }

} // namespace

HyphenationDictionary::HyphenationDictionary(Load load, Background background, QObject *parent)
    : QObject(parent),
      m_load(std::move(load)),
      m_background(background ? std::move(background) : Background(runOnThreadPool)),
      m_syllables(new HyphenationSyllables(this))
{
}

HyphenationDictionary::~HyphenationDictionary() = default;

HyphenationDictionary &HyphenationDictionary::shared()
{
    // Lives as long as the process, like the hyphenator it loads.
    static HyphenationDictionary *const dictionary = new HyphenationDictionary(fromFile(QLatin1String(kSystemFile)));
    return *dictionary;
}

HyphenationDictionary::Load HyphenationDictionary::fromFile(QString path)
{
    return [path = std::move(path)]() -> std::shared_ptr<const Hyphenator> {
        const QByteArray bytes = readWholeFileOrThrow(path, kMaxFileBytes);
        auto hyphenator = LibhyphenHyphenator::fromDictionary(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        // A file that can be read but gives no hyphenator becomes an exception, so it reaches
        // start()'s catch with a reason for the log.
        if (!hyphenator)
            throw std::runtime_error("no usable hyphenation patterns");
        return hyphenator;
    };
}

void HyphenationDictionary::start()
{
    // The state leaves idle before the job is handed over and never returns to it, so a failed
    // load is not tried again.
    if (m_state != State::idle)
        return;
    m_state = State::loading;
    emit stateChanged();
    QPointer<HyphenationDictionary> self(this);
    // The job holds its own copy of the load, so it can run on after the dictionary is destroyed.
    m_background([self, load = m_load] {
        std::shared_ptr<const Hyphenator> hyphenator;
        QString error;
        try {
            hyphenator = load();
        } catch (...) {
            // Whatever the load throws is turned into text here, since an exception must not
            // escape a pool thread.
            error = ErrorMapping::formOf(std::current_exception()).describe();
        }
        QCoreApplication *app = QCoreApplication::instance();
        if (app == nullptr) // the process is ending
            return;
        QMetaObject::invokeMethod(
            app,
            [self, hyphenator = std::move(hyphenator), error] {
                // The pointer is tested in the queued call, not on the worker, so the dictionary
                // cannot be destroyed between test and use on its own thread.
                if (self)
                    self->finish(hyphenator, error);
            },
            Qt::QueuedConnection);
    });
}

void HyphenationDictionary::finish(std::shared_ptr<const Hyphenator> hyphenator, const QString &error)
{
    // A load that returns null without throwing also counts as failed; its error text is then
    // empty.
    if (hyphenator) {
        m_state = State::loaded;
    } else {
        m_state = State::failed;
        Log::warn(Log::Area::content, QStringLiteral("hyphenation patterns not loaded, words stay whole: %1").arg(error));
    }
    // Ready either way: without a hyphenator every word is one syllable.
    m_syllables->setHyphenator(std::move(hyphenator));
    // Sent after the source has its hyphenator, so a listener that asks for syllables at once
    // finds them ready.
    emit stateChanged();
}

} // namespace quendal
