/*
 * Turns audio samples into timed words in two stages: a job taken from job() runs the phoneme
 * model, then a word decoder reads its log-probabilities. Jobs share one cached decoder and one
 * vocabulary ranking through shared pointers and hold no pointer to the recognizer itself. The
 * installation side is a small state machine: installAssets() sets m_installing, and
 * packageStateChanged() then turns the models' state into progress or a final installFinished.
 * Outside an installation the same method reports changes of support.
 */
#include "app/speech/PackageRecognizer.h"

#include <mutex>

#include "app/package/ModelStore.h"
#include "app/speech/PronunciationAssessor.h"
#include "core/transcription/WordDecoder.h"

namespace quendal {

// The decoder of the lexicon and class map last used, built on the model worker at the first
// job that needs it and kept while they stay the same.
struct PackageRecognizer::Decoders {
    // Held for the lookup and for the build, so two jobs cannot build the same decoder side by
    // side or see the fields half replaced.
    std::mutex mutex;
    std::shared_ptr<const Lexicon> lexicon;
    std::vector<std::string> classes;
    std::shared_ptr<const std::vector<std::string>> closed;
    std::shared_ptr<const transcription::WordDecoder> decoder;
};

// The ranking of the vocabulary's words, read from its source at the first use.
struct PackageRecognizer::Ranking {
    const transcription::WordRanking &get()
    {
        // Reached from jobs with an open vocabulary; a closed word list is decoded without the
        // ranking, so it leaves both sources unread.
        std::call_once(once, [this] {
            if (source)
                for (const VocabEntry &entry : source())
                    words.add(entry);
            if (spelling)
                words.spelling = spelling();
            // Lets go of the callables and of whatever they captured, since they are not called
            // again.
            source = nullptr;
            spelling = nullptr;
        });
        return words;
    }

    std::once_flag once;
    VocabularySource source;
    SpellingSource spelling;
    transcription::WordRanking words;
};

namespace {

AppError errorFor(const PackageProblem &problem)
{
    using Case = PackageProblem::Case;
    const QString debug = problem.text();
    switch (problem.which()) {
    case Case::offline:
        return AppError(ErrorArea::speech, AppError::Kind::offline(), debug);
    case Case::interrupted:
        return AppError(ErrorArea::speech, AppError::Kind::downloadInterrupted(), debug);
    case Case::server:
    case Case::unreachable:
        return AppError(ErrorArea::speech, AppError::Kind::serverUnreachable(), debug);
    case Case::noSpace:
        return AppError(ErrorArea::speech, AppError::Kind::diskFull(0), debug);
    case Case::damaged:
    case Case::prepare:
    case Case::noContent:
        break;
    }
    // A damaged package, a failed preparation and missing content share this general error; the
    // debug text still tells them apart.
    return AppError(ErrorArea::speech, AppError::Kind::speechAssetsFailed(), debug);
}

} // namespace

PackageRecognizer::PackageRecognizer(SpeechModels &models, StartDownload startDownload, VocabularySource vocabulary,
                                     QObject *parent)
    : SpeechRecognizer(parent), m_models(models), m_startDownload(std::move(startDownload)),
      m_ranking(std::make_shared<Ranking>()), m_decoders(std::make_shared<Decoders>())
{
    m_ranking->source = std::move(vocabulary);
    // The starting point for packageStateChanged(), which signals a change by comparing with this
    // value.
    m_support = support();
}

// The list is copied into the callable, so the caller's vector need not live until the first
// decoder is built.
PackageRecognizer::PackageRecognizer(SpeechModels &models, StartDownload startDownload,
                                     const std::vector<VocabEntry> &vocabulary, QObject *parent)
    : PackageRecognizer(models, std::move(startDownload), VocabularySource([vocabulary] { return vocabulary; }), parent)
{
}

std::shared_ptr<PackageRecognizer> PackageRecognizer::over(ModelStore &store, SpeechModels &models,
                                                           VocabularySource vocabulary)
{
    // The callback below keeps this bare pointer, so the store must live as long as the recognizer
    // can start downloads.
    ModelStore *target = &store;
    auto recognizer = std::make_shared<PackageRecognizer>(
        models,
        [target] {
            if (target->state().is(ModelStoreState::Case::needsDownload))
                target->startDownload(target->downloadAllowsCellular());
            else
                target->checkThenStart(target->downloadAllowsCellular(), std::nullopt);
        },
        std::move(vocabulary));
    QObject::connect(&store, &ModelStore::stateChanged, recognizer.get(), &PackageRecognizer::packageStateChanged);
    return recognizer;
}

PackageRecognizer::~PackageRecognizer() = default;

// Has no effect once the ranking has been read, because get() looks at its sources a single time.
void PackageRecognizer::setSpelling(SpellingSource spelling) { m_ranking->spelling = std::move(spelling); }

SpeechRecognizer::Support PackageRecognizer::support() const
{
    if (m_models.isReady())
        return Support::installed;
    // A loaded package without a lexicon: the language has none to recognise words with.
    if (m_models.state().is(ModelStoreState::Case::ready) && m_models.model() && !m_models.lexicon())
        return Support::unsupported;
    // Also the answer for a ready package whose model is not loaded, which lets installAssets()
    // start another attempt.
    return Support::needsAssets;
}

void PackageRecognizer::installAssets()
{
    if (support() == Support::installed) {
        emit installFinished(std::nullopt);
        return;
    }
    // Set before the download starts: the store may change state during that call, and
    // packageStateChanged() reports installation progress only while this is set.
    m_installing = true;
    const ModelStoreState state = m_models.state();
    // A download, check or preparation under way is joined, not started again.
    if (state.is(ModelStoreState::Case::needsDownload) || state.is(ModelStoreState::Case::failed) ||
        state.is(ModelStoreState::Case::ready))
        m_startDownload();
    // A joined download may already be well under way, so its present state is reported now and
    // not at the next change.
    packageStateChanged();
}

void PackageRecognizer::packageStateChanged()
{
    const Support now = support();
    const bool changed = now != m_support;
    // Kept up to date during an installation too, although no supportChanged goes out then. The
    // next change outside one is thus measured from the current support.
    m_support = now;
    if (!m_installing) {
        if (changed)
            emit supportChanged();
        return;
    }
    const ModelStoreState state = m_models.state();
    switch (state.which()) {
    case ModelStoreState::Case::downloading:
        // The casts keep the fraction: 30 of 120 gives 0.25, where whole-number division would
        // give 0.
        emit installProgress(static_cast<double>(state.received()) / static_cast<double>(state.total()));
        break;
    case ModelStoreState::Case::ready:
        // Cleared before the signal, so a listener that calls installAssets() again opens a new
        // installation that this one does not wipe out.
        m_installing = false;
        // A ready package is not enough to succeed: without a usable model and lexicon the
        // installation ends with an error.
        if (support() == Support::installed)
            emit installFinished(std::nullopt);
        else
            emit installFinished(AppError(ErrorArea::speech, AppError::Kind::speechAssetsFailed(),
                                          QStringLiteral("package ready without model or lexicon")));
        break;
    case ModelStoreState::Case::failed:
        m_installing = false;
        emit installFinished(errorFor(state.problem()));
        break;
    // Steps without a fraction to report; the installation stays open until the state is ready or
    // failed.
    case ModelStoreState::Case::checking:
    case ModelStoreState::Case::needsDownload:
    case ModelStoreState::Case::compiling:
        break;
    }
}

void PackageRecognizer::setClosedVocabulary(std::vector<std::string> words)
{
    // An empty list becomes null, which job() takes as the open vocabulary. A new list affects
    // jobs taken afterwards, as each job keeps the list it was made with.
    m_closed = words.empty() ? nullptr : std::make_shared<const std::vector<std::string>>(std::move(words));
}

SpeechRecognizer::Job PackageRecognizer::job() const
{
    // An empty function, so callers must test the job before running it.
    if (support() != Support::installed)
        return {};
    // Gathers model, class map and lexicon on the calling thread. The job keeps these even if the
    // package is replaced before it runs. The support check above comes first because the class
    // map is dereferenced here.
    const PronunciationAssessor assessor(m_models.model(), *m_models.classMap(), m_models.lexicon());
    return [assessor, lexicon = m_models.lexicon(), decoders = m_decoders, ranking = m_ranking,
            closed = m_closed](const std::vector<float> &samples) {
        const PhonemeScoring::ClassMap &classMap = assessor.classMap();
        std::shared_ptr<const transcription::WordDecoder> decoder;
        {
            std::lock_guard lock(decoders->mutex);
            // Lexicon and word list are compared by address, class names by content. A new list
            // with equal words therefore still causes a rebuild. The cache owns the objects it
            // compares, so an address cannot be reused by a different lexicon while it is held
            // here.
            if (!decoders->decoder || decoders->lexicon != lexicon ||
                decoders->classes != classMap.names || decoders->closed != closed) {
                transcription::DecoderVocabulary vocabulary =
                    closed ? transcription::DecoderVocabulary::closed(*closed, *lexicon, classMap)
                           : transcription::DecoderVocabulary::open(*lexicon, classMap, ranking->get());
                // The old decoder is replaced only once the new one is complete. If building
                // throws, the cache keeps the old decoder with the keys that belong to it.
                decoders->decoder = std::make_shared<const transcription::WordDecoder>(
                    std::move(vocabulary), static_cast<int>(classMap.names.size()),
                    closed ? transcription::DecoderOptions::closedVocabulary() : transcription::DecoderOptions{});
                decoders->lexicon = lexicon;
                decoders->classes = classMap.names;
                decoders->closed = closed;
            }
            // The job's own reference lets it decode after the lock is released, even if another
            // job replaces the cached decoder meanwhile.
            decoder = decoders->decoder;
        }
        const transcription::Emissions emissions =
            transcription::Emissions::from(assessor.logProbs(samples), classMap);
        std::vector<Word> words;
        for (const transcription::DecodedWord &w : decoder->decode(emissions))
            words.push_back(Word{QString::fromStdString(w.text), w.start(), w.end()});
        return words;
    };
}

} // namespace quendal
