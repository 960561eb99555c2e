#pragma once
// The transcriber of a learning language: the state of its recognition assets (the installed
// language package), their installation, and the transcription of recorded files into timed
// words by the recogniser on the model worker. Once refreshed, the state follows the assets when
// they arrive or go outside an installation. Every property notifies only when its value
// changes. UI thread only; the worker must outlive it.
#include <memory>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "app/foundation/errors/AppError.h"
#include "app/foundation/settings/LearnLanguage.h"
#include "app/speech/SpeechRecognizer.h"
#include "app/package/Transcriber.h"
#include "app/speech/TranscriberWord.h"
#include "app/speech/Transcription.h"

namespace quendal {

class SerialQueue;

class PackageTranscriber final : public Transcriber {
    Q_OBJECT

public:
    // The locale follows `language` for the whole life of the object.
    PackageTranscriber(std::shared_ptr<SpeechRecognizer> recognizer, SerialQueue &worker,
                       LearnLanguage language, QObject *parent = nullptr);

    TranscriberState state() const override { return m_state; }
    void refreshStatus(Done done) override;
    void downloadAssets(Done done) override;

    const std::vector<TranscriberWord> &words() const { return m_words; }
    bool isTranscribing() const { return m_transcribing; }
    const std::optional<AppError> &assetError() const { return m_assetError; }
    const std::optional<AppError> &lastError() const { return m_lastError; }
    // "de-DE", "en-US" or "fa-IR".
    const QString &locale() const { return m_locale; }

    // Hands each transcription its own result.
    using Transcribed = std::function<void(const Transcription &)>;

    // Transcribes the file; `done` gets this file's words or failure when it has ended (a
    // failure also goes to the log). The words, lastError and isTranscribing show the latest
    // transcription started: one that ends after a later one began changes only what it hands
    // to its own `done`.
    void transcribe(const QString &file, Transcribed done);
    void transcribe(const QString &file, Done done = {});
    // One untimed word per text, in order (a transcript kept from earlier).
    void setWords(const QStringList &texts);
    // Gives the words these texts, in order, keeping their ids and times (a corrected
    // transcript with as many words); nothing when the counts differ.
    void retext(const QStringList &texts);

signals:
    void wordsChanged();
    void isTranscribingChanged();
    void assetErrorChanged();
    void lastErrorChanged();

private:
    void setState(const TranscriberState &state);
    void setWordList(std::vector<TranscriberWord> words);
    void setTranscribing(bool value);
    void setAssetError(std::optional<AppError> error);
    void setLastError(std::optional<AppError> error);
    void onProgress(double fraction);
    void onInstallFinished(const std::optional<AppError> &error);
    void onSupportChanged();

    std::shared_ptr<SpeechRecognizer> m_recognizer;
    SerialQueue &m_worker;
    QString m_locale;
    TranscriberState m_state = TranscriberState::unknown();
    std::vector<TranscriberWord> m_words;
    bool m_transcribing = false;
    std::optional<AppError> m_assetError;
    std::optional<AppError> m_lastError;
    // Set while an installation runs; progress outside one is stale and ignored.
    bool m_installing = false;
    std::vector<Done> m_installWaiters;
    // Moves on with every transcription started: only the latest one is shown.
    quint64 m_transcription = 0;
};

} // namespace quendal
