#pragma once
// The practice screen's view model: the text and how the screen was entered, the choose page
// (examples and cards of the learning language's speaking profile), the word header, the
// prompts, the bottom bar, and the record button's actions over the take (PracticeSession).
//
//   PracticeViewModel { id: model; passedText: view.text; progressIndex: 2; progressCount: 10 }
//   Component.onCompleted: model.open()
//
// The result stage, the assessment and the voice band build on session(): they read the take's
// results and set hasTemplate.
#include <memory>
#include <optional>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/practice/PracticeDevices.h"
#include "app/practice/PracticeEntry.h"
#include "app/practice/PracticeSession.h"

namespace quendal {

class WordListStore;

class PracticeViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // Inputs, read by open(): a given word (empty: the Speak tab) and its place in a series.
    Q_PROPERTY(QString passedText MEMBER m_passedText NOTIFY inputsChanged)
    Q_PROPERTY(int progressIndex MEMBER m_progressIndex NOTIFY inputsChanged)
    Q_PROPERTY(int progressCount MEMBER m_progressCount NOTIFY inputsChanged)
    Q_PROPERTY(bool hasNext MEMBER m_hasNext NOTIFY inputsChanged)

    Q_PROPERTY(QString stage READ stageText NOTIFY stageChanged)
    Q_PROPERTY(bool choosing READ choosing NOTIFY stageChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString trimmedText READ trimmedText NOTIFY textChanged)
    Q_PROPERTY(bool canContinue READ canContinue NOTIFY textChanged)
    Q_PROPERTY(bool embedded READ embedded NOTIFY entryChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString autoTopicId READ autoTopicId NOTIFY entryChanged)
    Q_PROPERTY(bool openFree READ openFree WRITE setOpenFree NOTIFY entryChanged)
    Q_PROPERTY(bool openSpell READ openSpell WRITE setOpenSpell NOTIFY entryChanged)

    // The choose page.
    Q_PROPERTY(QStringList examples READ examples NOTIFY entryChanged)
    Q_PROPERTY(QString soundsDetail READ soundsDetail NOTIFY entryChanged)
    Q_PROPERTY(bool recognitionMissing READ recognitionMissing WRITE setRecognitionMissing NOTIFY recognitionChanged)
    Q_PROPERTY(QString noRecognitionNote READ noRecognitionNote NOTIFY recognitionChanged)
    Q_PROPERTY(bool showsSpelling READ showsSpelling NOTIFY entryChanged)

    // The header.
    Q_PROPERTY(bool largeTitle READ largeTitle NOTIFY textChanged)
    Q_PROPERTY(bool saved READ saved NOTIFY savedChanged)
    // "Real speaker" instead of the voice button.
    Q_PROPERTY(bool hasRecordedReference READ hasRecordedReference NOTIFY textChanged)
    Q_PROPERTY(QString voiceName READ voiceName NOTIFY entryChanged)

    // The prompts and the bottom bar.
    Q_PROPERTY(bool hasTemplate MEMBER m_hasTemplate NOTIFY promptsChanged)
    Q_PROPERTY(QString outlinePrompt READ outlinePrompt NOTIFY promptsChanged)
    Q_PROPERTY(QString micPrompt READ micPrompt NOTIFY promptsChanged)
    Q_PROPERTY(QString soundHint READ soundHint NOTIFY promptsChanged)
    Q_PROPERTY(bool tooShort READ tooShort NOTIFY promptsChanged)
    // The kept take's quality message when it is not ok (the result stage's banner).
    Q_PROPERTY(QString qualityMessage READ qualityMessage NOTIFY promptsChanged)
    Q_PROPERTY(bool assessing READ assessing NOTIFY promptsChanged)
    Q_PROPERTY(bool recording READ recording NOTIFY stageChanged)
    Q_PROPERTY(bool canRecord READ canRecord NOTIFY promptsChanged)
    Q_PROPERTY(bool autoListen READ autoListen WRITE setAutoListen NOTIFY autoListenChanged)
    Q_PROPERTY(bool showsNextWord READ showsNextWord NOTIFY promptsChanged)
    Q_PROPERTY(bool nextArmed READ nextArmed NOTIFY promptsChanged)

public:
    // What a view model opens with besides its inputs; tests build it, open() makes the real one.
    struct Setup {
        PracticeLaunchHooks hooks;
        std::string language = "de";
        QString languageName;
        PracticeSession::Services session; // without a recorder the record button does nothing
        WordListStore *wordList = nullptr;
        std::optional<double> elapsedOverride; // tests: the hold recording's time
        PracticeOutputs *outputs = nullptr;     // the header's Listen; optional
        QString voiceName;
    };

    explicit PracticeViewModel(QObject *parent = nullptr);
    ~PracticeViewModel() override;

    // From QML: the launch hooks and the app's services.
    Q_INVOKABLE void open();
    void open(Setup setup);

    // Always there; without a microphone its record button does nothing.
    PracticeSession *session() const { return m_session.get(); }
    const PracticeEntry &entry() const { return m_entry; }

    QString stageText() const;
    PracticeStage stageValue() const;
    bool choosing() const { return stageValue() == PracticeStage::choose && !m_entry.embedded; }
    QString text() const { return m_text; }
    void setText(const QString &text);
    QString trimmedText() const { return m_text.trimmed(); }
    bool canContinue() const { return !trimmedText().isEmpty(); }
    bool embedded() const { return m_entry.embedded; }
    QString title() const;
    QString autoTopicId() const;
    bool openFree() const { return m_entry.openFree; }
    void setOpenFree(bool on);
    bool openSpell() const { return m_entry.openSpell; }
    void setOpenSpell(bool on);
    QStringList examples() const;
    QString soundsDetail() const;
    bool recognitionMissing() const { return m_recognitionMissing; }
    void setRecognitionMissing(bool missing);
    QString noRecognitionNote() const;
    bool showsSpelling() const;
    bool largeTitle() const;
    bool saved() const;
    bool hasRecordedReference() const;
    QString voiceName() const { return m_setup.voiceName; }
    QString outlinePrompt() const;
    QString micPrompt() const;
    QString soundHint() const;
    bool tooShort() const;
    QString qualityMessage() const;
    bool assessing() const { return m_session->assessing(); }
    bool recording() const { return stageValue() == PracticeStage::recording; }
    bool canRecord() const;
    bool autoListen() const;
    void setAutoListen(bool on);
    bool showsNextWord() const { return m_hasNext && stageValue() == PracticeStage::result; }
    bool nextArmed() const;

    // Begins practising the text (Continue, Go, an example chip).
    Q_INVOKABLE void start();
    Q_INVOKABLE void pickExample(const QString &example);
    Q_INVOKABLE void newWord();
    Q_INVOKABLE void toggleSaved();
    Q_INVOKABLE void playReference();
    Q_INVOKABLE void micPressed();
    Q_INVOKABLE void micReleased();
    // The practice content goes away.
    Q_INVOKABLE void disappear();

signals:
    void inputsChanged();
    void stageChanged();
    void textChanged();
    void entryChanged();
    void titleChanged();
    void recognitionChanged();
    void savedChanged();
    void promptsChanged();
    void autoListenChanged();

private:
    void connectSession();

    QString m_passedText;
    int m_progressIndex = 0, m_progressCount = 0;
    bool m_hasNext = false;
    bool m_hasTemplate = false;
    bool m_recognitionMissing = false;
    Setup m_setup;
    // Declared before the session, which uses its recorder: goes after it.
    std::unique_ptr<PracticeDevices> m_devices;
    PracticeEntry m_entry;
    QString m_text;
    std::unique_ptr<PracticeSession> m_session;
    QMetaObject::Connection m_wordsConnection;
};

} // namespace quendal
