#pragma once
// The recogniser behind the transcriber: whether it can run for the learning language, the
// installation of what it needs, and a job that turns 16 kHz samples into timed words. The
// app's one decodes words with the language package's phoneme model (PackageRecognizer); tests
// use a fake. UI thread only, except the job it hands out.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "app/foundation/errors/AppError.h"

namespace quendal {

class SpeechRecognizer : public QObject {
    Q_OBJECT

public:
    enum class Support { unsupported, needsAssets, installed };

    // A word as the recogniser gives it: text and seconds from the start of the samples.
    struct Word {
        QString text;
        double start = 0;
        double end = 0;
        bool operator==(const Word &) const = default;
    };
    // Blocks for the model's run: call it on the model worker. Throws when recognition fails.
    using Job = std::function<std::vector<Word>(const std::vector<float> &samples)>;

    using QObject::QObject;

    virtual Support support() const = 0;
    // Starts installing the assets; reports installProgress and then exactly one
    // installFinished. Installing while installed finishes at once.
    virtual void installAssets() = 0;
    // The recognition job over the installed assets; empty when they are not installed.
    virtual Job job() const = 0;
    // Recognises only these words in the jobs handed out from now on, all equally likely; an
    // empty list opens every word again. A recogniser that cannot narrow its words ignores it.
    virtual void setClosedVocabulary(std::vector<std::string> words) { (void)words; }

signals:
    void installProgress(double fraction);
    // No error: installed.
    void installFinished(std::optional<AppError> error);
    // The support changed while no installation ran (what it needs arrived or went away).
    void supportChanged();
};

} // namespace quendal
