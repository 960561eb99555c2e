#pragma once
// The practice screen's view model: the text and how the screen was entered, the choose page
// (examples and cards of the learning language's speaking profile), the word header, the
// prompts, the bottom bar, and the record button's actions over the take (PracticeSession).
//
//   PracticeViewModel { id: model; env: view.env; passedText: view.text; progressIndex: 2; progressCount: 10 }
//   Component.onCompleted: model.open()
//
// The assessment (PracticePipeline) runs the session's ok takes; the result stage (result) and
// the voice band (band) show them. A tap on the drill button is drillRequested.
#include <memory>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/practice/PracticeDevices.h"
#include "app/practice/PracticeEntry.h"
#include "app/practice/PracticeBand.h"
#include "app/practice/PracticePipeline.h"
#include "app/practice/PracticeResultStage.h"
#include "app/practice/PracticeSession.h"
#include "app/speech/RibbonEngine.h"
#include "app/speech/SpeechSettings.h"
#include "app/words/WordsEnvironment.h"

namespace quendal {

class AppSettings;
class PracticePlayback;
class Readiness;
class SyllableSource;
class WordListStore;
class WordProgressStore;

class PracticeViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // Inputs, read by open(): the services (none: previews and tests, where nothing records or
    // plays), a given word (empty: the Speak tab) and its place in a series.
    Q_PROPERTY(quendal::WordsEnvironment *env MEMBER m_env NOTIFY inputsChanged FINAL)
    // The learner's speech settings the screen reads without an environment (QML: the
    // SpeechSettings singleton); with one, the environment's.
    Q_PROPERTY(quendal::SpeechSettings *settings MEMBER m_settings NOTIFY inputsChanged REQUIRED FINAL)
    Q_PROPERTY(QString passedText MEMBER m_passedText NOTIFY inputsChanged FINAL)
    Q_PROPERTY(int progressIndex MEMBER m_progressIndex NOTIFY inputsChanged FINAL)
    Q_PROPERTY(int progressCount MEMBER m_progressCount NOTIFY inputsChanged FINAL)
    Q_PROPERTY(bool hasNext MEMBER m_hasNext NOTIFY inputsChanged FINAL)

    Q_PROPERTY(Stage stage READ stage NOTIFY stageChanged FINAL)
    Q_PROPERTY(bool choosing READ choosing NOTIFY stageChanged FINAL)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
    Q_PROPERTY(QString trimmedText READ trimmedText NOTIFY textChanged FINAL)
    Q_PROPERTY(bool canContinue READ canContinue NOTIFY textChanged FINAL)
    Q_PROPERTY(bool embedded READ embedded NOTIFY entryChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged FINAL)
    Q_PROPERTY(QString autoTopicId READ autoTopicId NOTIFY entryChanged FINAL)

    // The choose page.
    Q_PROPERTY(QStringList examples READ examples NOTIFY entryChanged FINAL)
    Q_PROPERTY(QString soundsDetail READ soundsDetail NOTIFY entryChanged FINAL)
    Q_PROPERTY(bool recognitionMissing READ recognitionMissing WRITE setRecognitionMissing NOTIFY recognitionChanged FINAL)
    Q_PROPERTY(QString noRecognitionNote READ noRecognitionNote NOTIFY recognitionChanged FINAL)
    Q_PROPERTY(bool showsSpelling READ showsSpelling NOTIFY entryChanged FINAL)

    // The header.
    Q_PROPERTY(bool largeTitle READ largeTitle NOTIFY textChanged FINAL)
    Q_PROPERTY(bool saved READ saved NOTIFY savedChanged FINAL)
    // Removing the own word waits for the learner's answer to removalQuestion.
    Q_PROPERTY(bool confirmingRemoval READ confirmingRemoval NOTIFY confirmingRemovalChanged FINAL)
    Q_PROPERTY(QString removalQuestion READ removalQuestion NOTIFY confirmingRemovalChanged FINAL)
    // The package's recording instead of the voice button, labelled by referenceLabel: "Real
    // speaker" for a person's recording, "Synthetic voice" for a speech engine's render.
    Q_PROPERTY(bool hasRecordedReference READ hasRecordedReference NOTIFY textChanged FINAL)
    Q_PROPERTY(QString referenceLabel READ referenceLabel NOTIFY textChanged FINAL)
    Q_PROPERTY(QString voiceName READ voiceName NOTIFY entryChanged FINAL)

    // The prompts and the bottom bar.
    Q_PROPERTY(bool hasTemplate READ hasTemplate NOTIFY promptsChanged FINAL)
    Q_PROPERTY(QString outlinePrompt READ outlinePrompt NOTIFY promptsChanged FINAL)
    Q_PROPERTY(QString micPrompt READ micPrompt NOTIFY promptsChanged FINAL)
    Q_PROPERTY(QString soundHint READ soundHint NOTIFY promptsChanged FINAL)
    Q_PROPERTY(bool tooShort READ tooShort NOTIFY promptsChanged FINAL)
    Q_PROPERTY(bool assessing READ assessing NOTIFY promptsChanged FINAL)
    Q_PROPERTY(bool recording READ recording NOTIFY stageChanged FINAL)
    Q_PROPERTY(bool canRecord READ canRecord NOTIFY promptsChanged FINAL)
    Q_PROPERTY(bool autoListen READ autoListen WRITE setAutoListen NOTIFY autoListenChanged FINAL)
    Q_PROPERTY(bool showsNextWord READ showsNextWord NOTIFY promptsChanged FINAL)
    Q_PROPERTY(bool nextArmed READ nextArmed NOTIFY promptsChanged FINAL)

    // The result stage and the voice band.
    Q_PROPERTY(quendal::PracticeResultStage *result READ result NOTIFY entryChanged FINAL)
    Q_PROPERTY(quendal::PracticeBand *band READ band NOTIFY entryChanged FINAL)
    // The take's player (an AudioPlayer) for the playback bar; none in tests.
    Q_PROPERTY(QObject *player READ player NOTIFY entryChanged FINAL)
    // For the package notice; none in tests.
    Q_PROPERTY(quendal::Readiness *readiness READ readiness NOTIFY entryChanged FINAL)

public:
    // The stage (PracticeStage, in its order) as the views read it; capitalised: QML reads enum
    // values only so (PracticeViewModel.Result).
    enum class Stage { Choose, Ready, Recording, Result };
    Q_ENUM(Stage)

    // What a view model opens with besides its inputs; tests build it, open() makes the real one.
    struct Setup {
        PracticeLaunchHooks hooks;
        std::string language = "de";
        QString languageName;
        PracticeSession::Services session; // without a microphone the record button does nothing
        WordListStore *wordList = nullptr;
        std::optional<double> elapsedOverride; // tests: the hold recording's time
        PracticeOutputs *outputs = nullptr;     // the header's Listen; optional
        QString voiceName;
        // The assessment, the result stage and the band; without models no take is assessed.
        SpeechModels *models = nullptr;
        WordProgressStore *progress = nullptr;
        PracticePlayback *playback = nullptr;
        SyllableSource *syllables = nullptr;
        ReferenceLibrary *references = nullptr;
        SerialQueue *worker = nullptr;          // the band's and the turn's: the model worker when empty
        // The outline's system voice for a text; none: the outline has no rendering to fall back on.
        std::function<RibbonEngine::Render(const QString &text)> render;
        QObject *player = nullptr;              // the take's player for the playback bar
        Readiness *readiness = nullptr;
    };

    // QML's: over the run's settings store the app shares with its views.
    explicit PracticeViewModel(QObject *parent = nullptr);
    // The launch hooks are read from `settings` and the band's hint is kept there.
    explicit PracticeViewModel(AppSettings &settings, QObject *parent = nullptr);
    ~PracticeViewModel() override;

    // From QML: the launch hooks and the services of env.
    Q_INVOKABLE void open();
    void open(Setup setup);

    // Always there; without a microphone its record button does nothing.
    PracticeSession *session() const { return m_session.get(); }
    const PracticeEntry &entry() const { return m_entry; }

    Stage stage() const;
    PracticeStage stageValue() const;
    bool choosing() const { return stageValue() == PracticeStage::choose && !m_entry.embedded; }
    QString text() const { return m_text; }
    void setText(const QString &text);
    QString trimmedText() const { return m_text.trimmed(); }
    bool canContinue() const { return !trimmedText().isEmpty(); }
    bool embedded() const { return m_entry.embedded; }
    QString title() const;
    QString autoTopicId() const;
    QStringList examples() const;
    QString soundsDetail() const;
    bool recognitionMissing() const { return m_recognitionMissing; }
    void setRecognitionMissing(bool missing);
    QString noRecognitionNote() const;
    bool showsSpelling() const;
    bool largeTitle() const;
    bool saved() const;
    bool confirmingRemoval() const { return m_confirmingRemoval; }
    QString removalQuestion() const;
    bool hasRecordedReference() const;
    QString referenceLabel() const;
    QString voiceName() const { return m_setup.voiceName; }
    QString outlinePrompt() const;
    QString micPrompt() const;
    QString soundHint() const;
    bool tooShort() const;
    bool assessing() const { return m_session->assessing(); }
    bool recording() const { return stageValue() == PracticeStage::recording; }
    bool canRecord() const;
    bool autoListen() const;
    void setAutoListen(bool on);
    bool showsNextWord() const { return m_hasNext && stageValue() == PracticeStage::result; }
    bool nextArmed() const;
    bool hasTemplate() const { return m_ribbon && m_ribbon->currentTemplate().has_value(); }
    PracticeResultStage *result() const { return m_result.get(); }
    PracticeBand *band() const { return m_band.get(); }
    RibbonEngine *ribbon() const { return m_ribbon.get(); }
    PracticePipeline *pipeline() const { return m_pipeline.get(); }
    QObject *player() const { return m_setup.player; }
    Readiness *readiness() const { return m_setup.readiness; }
    // The package changed (state, model): the outline and the package notice follow.
    void packageChanged();

    // Begins practising the text (Continue, Go, an example chip).
    Q_INVOKABLE void start();
    Q_INVOKABLE void pickExample(const QString &example);
    Q_INVOKABLE void newWord();
    // Saves the text as an own word, or removes it (asking first when the own word holds details
    // the learner entered).
    Q_INVOKABLE void toggleSaved();
    Q_INVOKABLE void confirmRemoval();
    Q_INVOKABLE void cancelRemoval();
    Q_INVOKABLE void playReference();
    Q_INVOKABLE void micPressed();
    Q_INVOKABLE void micReleased();
    // The practice content goes away.
    Q_INVOKABLE void disappear();
    // The syllable drill was dismissed.
    Q_INVOKABLE void closeDrill();

signals:
    void inputsChanged();
    void stageChanged();
    void textChanged();
    void entryChanged();
    void titleChanged();
    void recognitionChanged();
    void savedChanged();
    void confirmingRemovalChanged();
    void promptsChanged();
    void autoListenChanged();
    // The drill button: the syllable drill for the trimmed text, the take's sounds and the
    // syllable's range [lower, upper).
    void drillRequested(const QString &text, const quendal::PhoneResults &phones, int lower, int upper);
    // The Free Speech or Spelling screen is to open: its card was tapped or the launch asked for it.
    void freeSpeechRequested();
    void spellingRequested();

private:
    void connectSession();
    void buildStage();
    void loadTemplate();
    void setConfirmingRemoval(bool confirming);

    AppSettings &m_store;
    QPointer<WordsEnvironment> m_env;
    QString m_passedText;
    int m_progressIndex = 0, m_progressCount = 0;
    bool m_hasNext = false;
    bool m_recognitionMissing = false;
    bool m_confirmingRemoval = false;
    Setup m_setup;
    // Declared before the session, whose turn records from its microphone: goes after it.
    std::unique_ptr<PracticeDevices> m_devices;
    PracticeEntry m_entry;
    QString m_text;
    std::unique_ptr<RibbonEngine> m_ribbon;
    std::unique_ptr<PracticePipeline> m_pipeline;
    std::unique_ptr<PracticeSession> m_session;
    std::unique_ptr<PracticeResultStage> m_result;
    std::unique_ptr<PracticeBand> m_band;
    QMetaObject::Connection m_wordsConnection;
    QMetaObject::Connection m_speechConnection;
    SpeechSettings *m_settings = nullptr;
};

} // namespace quendal
