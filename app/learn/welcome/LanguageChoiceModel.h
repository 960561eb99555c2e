#pragma once
// The decisions of the learning-language chooser: a card per learning language (selected when
// the setting "learnLanguage" holds its code, none while it was never written), a card per
// language still to come that the learner can mark as wished (the setting "learnLanguageWishes",
// kept sorted), and the welcome page's Continue. Choosing writes the setting at once (the
// application follows the setting with a new container) and logs the choice; in settings mode it
// also asks the host to close the chooser. The marks follow the setting wherever it is written.
// Before its settings store comes, nothing is chosen, wished or written.
// LanguageChoiceView.qml lays it out. UI thread only.
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/lists/RecordListModel.h"
#include "app/foundation/settings/LearnLanguage.h"

namespace quendal {

class AppSettings;

class LanguageChoiceModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Welcome (the first page of the welcome) or Settings (a sheet).
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool welcome READ welcome NOTIFY modeChanged)
    // "Learning language" in settings mode, empty on the welcome page.
    Q_PROPERTY(QString title READ title NOTIFY modeChanged)
    // The settings store the choice and the wishes are kept in.
    Q_PROPERTY(QObject *settings READ settingsObject WRITE setSettingsObject NOTIFY settingsChanged)
    // The stored code; empty while the setting was never written.
    Q_PROPERTY(QString chosen READ chosen NOTIFY chosenChanged)
    Q_PROPERTY(bool canContinue READ canContinue NOTIFY chosenChanged)
    // "Choose a language" until a card is chosen, then "Continue".
    Q_PROPERTY(QString continueText READ continueText NOTIFY chosenChanged)
    // One row per learning language: code, name (its own), detail (its name for the learner,
    // empty when that is the own name), offer (see offer()), promise (see promise()), picture,
    // selected.
    Q_PROPERTY(quendal::RecordListModel *ready READ ready CONSTANT)
    // One row per language to come: code, name, detail (its name for the learner, else the
    // code), picture, wished, badge.
    Q_PROPERTY(quendal::RecordListModel *comingSoon READ comingSoon CONSTANT)

public:
    // Capitalised: QML reads enum values only so (LanguageChoiceModel.Welcome).
    enum class Mode { Welcome, Settings };
    Q_ENUM(Mode)
    static constexpr char kWishesKey[] = "learnLanguageWishes";
    // The setting of the learning language, which the application follows.

    explicit LanguageChoiceModel(QObject *parent = nullptr);

    // Reads the stored choice and wishes; follows the setting of the learning language.
    void setSettings(AppSettings *settings);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    bool welcome() const { return m_mode == Mode::Welcome; }
    QString title() const;
    const QString &chosen() const { return m_chosen; }
    bool canContinue() const { return !m_chosen.isEmpty(); }
    QString continueText() const;
    RecordListModel *ready() { return &m_ready; }
    RecordListModel *comingSoon() { return &m_comingSoon; }
    QStringList wishes() const;

    // The names for the learner are in this language (a BCP 47 tag); default: the current locale's.
    void setInterfaceLanguage(const QString &tag);

    // What a language's card promises: the levels whose units are installed ("A1 – A2 · lessons,
    // games, races, pronunciation check"), or that its lessons are not there yet.
    static QString offer(LearnLanguage language);
    // That one download makes it work offline: only where its lessons are installed (German's
    // are built in); empty otherwise, for a package that lacks them would not keep it.
    static QString promise(LearnLanguage language);
    // A learning language's own name ("Deutsch", "English", "فارسی").
    static QString ownName(const QString &code);
    // The picture of a language's card.
    static QString pictureUrl(const QString &code);

    // A tap on a ready card: stores the code (the application builds the new container), logs
    // it and closes a settings sheet.
    Q_INVOKABLE void choose(const QString &code);
    // A tap on a coming-soon card: marks or unmarks it and stores every wish, sorted.
    Q_INVOKABLE void toggleWish(const QString &code);

signals:
    void modeChanged();
    void settingsChanged();
    void chosenChanged();
    // Settings mode: the choice is made, the sheet is to close.
    void dismissRequested();

private:
    // The mode as the log names it: "welcome" or "settings".
    QString modeText() const;
    QObject *settingsObject() const;
    void setSettingsObject(QObject *o);
    void readWishes();
    void readChosen();
    void updateReady();
    void updateComingSoon();

    Mode m_mode = Mode::Settings;
    QPointer<AppSettings> m_settings;
    QString m_chosen;
    QSet<QString> m_wishes;
    QString m_interfaceLanguage;
    RecordListModel m_ready;
    RecordListModel m_comingSoon;
};

} // namespace quendal
