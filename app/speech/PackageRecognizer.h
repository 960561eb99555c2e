#pragma once
// Recognition over the installed language package: the phoneme model's log-probabilities,
// decoded into words of the package's lexicon (with frequency priors from the vocabulary), or
// of a closed word list such as a spelling alphabet's code words. Its assets are the package:
// installed once model, class map and lexicon are loaded; installing them is the package
// download, and the package arriving or going while no installation runs changes the support.
// The models must outlive it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/speech/SpeechModels.h"
#include "app/speech/SpeechRecognizer.h"
#include "core/transcription/DecoderVocabulary.h"
#include "core/vocabulary/SpellingWords.h"
#include "core/vocabulary/VocabEntry.h"

namespace quendal {

class ModelStore;

class PackageRecognizer final : public SpeechRecognizer {
    Q_OBJECT

public:
    // Starts the package download (or a check and then the download after a failure).
    using StartDownload = std::function<void()>;
    // The vocabulary that gives the shown spellings and frequency ranks of the lexicon's words;
    // called once, on the model worker, when the first open decoder is built.
    using VocabularySource = std::function<std::vector<VocabEntry>()>;

    // Call packageStateChanged() whenever the package's state changes.
    PackageRecognizer(SpeechModels &models, StartDownload startDownload, VocabularySource vocabulary,
                      QObject *parent = nullptr);
    PackageRecognizer(SpeechModels &models, StartDownload startDownload,
                      const std::vector<VocabEntry> &vocabulary = {}, QObject *parent = nullptr);
    // Over the model store of a service container: downloads through it and follows its state.
    static std::shared_ptr<PackageRecognizer> over(ModelStore &store, SpeechModels &models,
                                                   VocabularySource vocabulary = {});
    ~PackageRecognizer() override;

    Support support() const override;
    void installAssets() override;
    Job job() const override;

    // Words the lexicon lacks are left out.
    void setClosedVocabulary(std::vector<std::string> words) override;
    // The language's spelling list, read with the vocabulary: words the vocabulary lacks are
    // shown as it writes them (a name keeps its capital). Set before the first decoder is built.
    using SpellingSource = std::function<std::shared_ptr<const SpellingWords>()>;
    void setSpelling(SpellingSource spelling);

    void packageStateChanged();

private:
    struct Decoders;
    struct Ranking;
    SpeechModels &m_models;
    StartDownload m_startDownload;
    std::shared_ptr<Ranking> m_ranking;
    Support m_support;
    std::shared_ptr<const std::vector<std::string>> m_closed;
    std::shared_ptr<Decoders> m_decoders;
    bool m_installing = false;
};

} // namespace quendal
