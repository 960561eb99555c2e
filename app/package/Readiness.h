#pragma once
// The one place that tells the screens where the language package of the learning language
// stands for the learner (the package status), which learning capabilities are available now,
// and through which every request for the package goes. It remembers that the learner wants the
// package ("packageWanted", outliving launches) so that the download starts by itself on Wi-Fi,
// and counts arrivals of new content for the non-German languages so that the application can
// rebuild its services over it. One per service container; UI thread only.
#include <functional>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/settings/LearnLanguage.h"
#include "app/package/ModelStore.h"
#include "app/package/NetworkMonitor.h"
#include "app/package/ReadinessPackageStatus.h"
#include "app/package/Transcriber.h"
#include "core/features/LearnCapability.h"

namespace quendal {

class Readiness : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The service container makes the readiness.")
    // The package status's case and its full text ("missing(bytes: 5000)", "ready", …).
    Q_PROPERTY(StatusCase packageStatusCase READ packageStatusCase NOTIFY packageStatusChanged)
    Q_PROPERTY(QString packageStatusText READ packageStatusText NOTIFY packageStatusChanged)
    Q_PROPERTY(int contentGeneration READ contentGeneration NOTIFY contentGenerationChanged)

public:
    using PackageStatus = ReadinessPackageStatus;
    using Done = std::function<void()>;

    // The package status's case as the views read it, in the order of PackageStatus::Case;
    // capitalised: QML reads enum values only so (Readiness.Ready).
    enum class StatusCase { Missing, WaitingForWiFi, Downloading, Failed, Unknown, Offline, Preparing, Ready };
    Q_ENUM(StatusCase)

    // The answer to a request for the package.
    struct FetchOutcome {
        enum class Case { needsCellularConsent, started, nothing };
        Case which = Case::nothing;
        // needsCellularConsent's size, for the consent question.
        qint64 bytes = 0;

        static FetchOutcome needsCellularConsent(qint64 bytes) { return {Case::needsCellularConsent, bytes}; }
        static FetchOutcome started() { return {Case::started, 0}; }
        static FetchOutcome nothing() { return {Case::nothing, 0}; }
        friend bool operator==(const FetchOutcome &, const FetchOutcome &) = default;
    };

    // The setting holding the codes of every learning language whose package was ever asked
    // for, sorted, without duplicates.
    static constexpr char kWantedKey[] = "packageWanted";

    // Points the store's onInstalled and the monitor's onChange here (replacing what an earlier
    // container set), each holding this readiness weakly. The store, monitor and transcriber
    // must outlive it.
    Readiness(ModelStore &models, NetworkMonitor &network, Transcriber &speech, LearnLanguage language,
              QObject *parent = nullptr);
    ~Readiness() override;

    ModelStore &models() const { return *m_models; }
    NetworkMonitor &network() const { return *m_network; }
    Transcriber &speech() const { return *m_speech; }
    LearnLanguage language() const { return m_language; }

    PackageStatus packageStatus() const;
    StatusCase packageStatusCase() const { return statusCase(packageStatus()); }
    static StatusCase statusCase(const PackageStatus &status) { return StatusCase(int(status.which())); }
    QString packageStatusText() const { return packageStatus().text(); }
    // Content when built in (German) or with a ready package; voices and the pronunciation
    // check with a ready package; speech recognition when the transcriber is ready.
    LearnCapabilities capabilities() const;

    // Asks for the package: marks the language wanted, waits for a running check, then starts,
    // asks for cellular consent or does nothing, by the store's state. `allowCellular` absent =
    // the learner has not decided. `done` gets the outcome.
    void requestPackage(std::optional<bool> allowCellular, std::function<void(FetchOutcome)> done = {});
    // Once when the root view is first shown: waits for the check, starts a wanted package on
    // Wi-Fi, then asks the transcriber for its state when that is still unknown.
    void refresh(Done done = {});
    // The store installed package content: counted, except for German (its content is built in).
    void packageInstalled();
    // Wi-Fi arrived: a package that is wanted or was asked for, and is missing or failed for
    // the connection, is requested again.
    void networkChanged(NetworkMonitor::Kind kind);

    int contentGeneration() const { return m_contentGeneration; }
    // The learner asked for the package during this container's life (or it started on Wi-Fi).
    bool requested() const { return m_requested; }

    // The wanted languages as `store` keeps them.
    static void markWanted(AppSettings &store, LearnLanguage language);
    static bool isWanted(const AppSettings &store, LearnLanguage language);

signals:
    void packageStatusChanged();
    void capabilitiesChanged();
    void contentGenerationChanged();

private:
    void continueRequest(std::optional<bool> allowCellular, const std::function<void(FetchOutcome)> &done);
    FetchOutcome fetchDecision(qint64 bytes, std::optional<bool> allowCellular);

    QPointer<ModelStore> m_models;
    QPointer<NetworkMonitor> m_network;
    QPointer<Transcriber> m_speech;
    LearnLanguage m_language;
    int m_contentGeneration = 0;
    bool m_requested = false;
};

} // namespace quendal
