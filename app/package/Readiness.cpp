/*
 * Combines the states of the store, the network and the transcriber into one package status, and
 * drives the store's downloads from requests and network changes. A request goes from
 * requestPackage, after a running check if there is one, to continueRequest, which picks the step
 * by the store's state; fetchDecision then starts the download or asks for consent. refresh starts
 * a wanted package by itself, and networkChanged feeds back into requestPackage. The status is
 * never stored, only derived on demand, so the signals merely tell readers to ask again.
 */
#include "app/package/Readiness.h"

#include <algorithm>

#include <QStringList>

#include "app/foundation/log/Log.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/package/ModelStore.h"
#include "app/package/Transcriber.h"
#include "core/features/PackageContents.h"

namespace quendal {

// QML gets its value by a plain cast in statusCase, so both enums need the same order. Comparing
// the last case catches one added on a single side, but not two swapped ones.
static_assert(int(Readiness::StatusCase::Ready) == int(ReadinessPackageStatus::Case::ready),
              "StatusCase follows the package status's order");

using StoreCase = ModelStoreState::Case;
using Kind = NetworkMonitor::Kind;

namespace {

QStringList wantedList(const AppSettings &store)
{
    return store.value(QLatin1String(Readiness::kWantedKey)).toStringList();
}

bool failedForConnection(const ModelStoreState &state)
{
    return state.is(StoreCase::failed) && ReadinessPackageStatus::isConnectionProblem(state.problem());
}

} // namespace

Readiness::Readiness(ModelStore &models, NetworkMonitor &network, Transcriber &speech, LearnLanguage language,
                     QObject *parent)
    : QObject(parent), m_models(&models), m_network(&network), m_speech(&speech), m_language(language)
{
    // The store and the monitor can outlive this object and still hold these callbacks, so each
    // one tests the weak pointer before use.
    QPointer<Readiness> self(this);
    models.onInstalled = [self] {
        if (self)
            self->packageInstalled();
    };
    network.onChange = [self](Kind kind) {
        if (self)
            self->networkChanged(kind);
    };
    // These signals are forwarded without comparing values, so packageStatusChanged can come while
    // the derived status is the same.
    for (auto signal : {&ModelStore::stateChanged, &ModelStore::filesPresentChanged,
                        &ModelStore::downloadAllowsCellularChanged})
        connect(&models, signal, this, &Readiness::packageStatusChanged);
    connect(&network, &NetworkMonitor::kindChanged, this, &Readiness::packageStatusChanged);
    // Capabilities depend on the package status, so each change of it is passed on. The
    // transcriber's state affects only the capabilities and is connected to that signal alone.
    connect(this, &Readiness::packageStatusChanged, this, &Readiness::capabilitiesChanged);
    connect(&speech, &Transcriber::stateChanged, this, &Readiness::capabilitiesChanged);
}

Readiness::~Readiness() = default;

Readiness::PackageStatus Readiness::packageStatus() const
{
    const PackageStatus status = PackageStatus::derive(m_models->state(), m_models->filesPresent(),
                                                       m_models->downloadAllowsCellular(), m_network->kind());
    // German's lessons are built in; another language's come in the package. A package without
    // them is no ready package for that language: nothing would work offline, or at all. Asking
    // for the installed package again cannot bring them, so there is nothing to retry.
    if (status.is(PackageStatus::Case::ready) && m_language != LearnLanguage::de
        && !m_language.contentURL(QStringLiteral("vocab")))
        return PackageStatus::failed(PackageProblem::noContent(), false);
    return status;
}

LearnCapabilities Readiness::capabilities() const
{
    return PackageContents::capabilities(m_language == LearnLanguage::de, packageStatus().is(PackageStatus::Case::ready),
                                         m_speech->state().is(TranscriberState::Case::ready));
}

void Readiness::requestPackage(std::optional<bool> allowCellular, std::function<void(FetchOutcome)> done)
{
    // The wish is stored before anything can fail or wait for consent, so a later arrival of Wi-Fi
    // can take the request up again.
    markWanted(m_models->settings(), m_language);
    m_requested = true;
    if (!m_models->state().is(StoreCase::checking)) {
        continueRequest(allowCellular, done);
        return;
    }
    // If this object is destroyed before the check ends, the request is dropped and `done` is
    // never called.
    QPointer<Readiness> self(this);
    m_models->check([self, allowCellular, done] {
        if (self)
            self->continueRequest(allowCellular, done);
    });
}

void Readiness::continueRequest(std::optional<bool> allowCellular, const std::function<void(FetchOutcome)> &done)
{
    const auto answer = [&done](FetchOutcome outcome) {
        if (done)
            done(outcome);
    };
    ModelStore &models = *m_models;
    const ModelStoreState state = models.state();
    switch (state.which()) {
    case StoreCase::needsDownload:
        answer(fetchDecision(state.bytes(), allowCellular));
        return;
    case StoreCase::downloading:
        // An absent optional does not equal true, so only an explicit yes switches a running
        // download to cellular.
        if (allowCellular == true && !models.downloadAllowsCellular()) {
            models.setCellularChoice(true);
            QPointer<ModelStore> store(&models);
            // The restart is queued, so `done` hears "started" before it runs.
            QMetaObject::invokeMethod(
                &models,
                [store] {
                    if (store)
                        store->restartDownloads(true);
                },
                Qt::QueuedConnection);
            answer(FetchOutcome::started());
            return;
        }
        answer(FetchOutcome::nothing());
        return;
    case StoreCase::failed:
        // With a manifest the missing bytes are known and the download can be decided at once.
        // Without one, the store has to check again first.
        if (models.manifest()) {
            answer(fetchDecision(models.missingBytes(), allowCellular));
            return;
        }
        // Leaving the failed state first makes a second request that arrives meanwhile wait for
        // the check instead of setting off this branch again.
        models.setState(ModelStoreState::checking());
        {
            QPointer<Readiness> self(this);
            models.check([self, allowCellular, done] {
                if (!self)
                    return;
                // The state is read anew, as the check may have changed it. Only needsDownload
                // leads on; a check that fails again ends with "nothing" rather than another
                // round.
                const ModelStoreState after = self->m_models->state();
                const FetchOutcome outcome = after.is(StoreCase::needsDownload)
                                                 ? self->fetchDecision(after.bytes(), allowCellular)
                                                 : FetchOutcome::nothing();
                if (done)
                    done(outcome);
            });
        }
        return;
    case StoreCase::checking:
    case StoreCase::compiling:
    case StoreCase::ready:
        answer(FetchOutcome::nothing());
        return;
    }
}

Readiness::FetchOutcome Readiness::fetchDecision(qint64 bytes, std::optional<bool> allowCellular)
{
    // This tests whether a choice was made, not which one. On cellular, an absent choice asks for
    // consent; false still calls startDownload, with cellular not allowed, and the answer is
    // "started".
    if (m_network->kind() == Kind::cellular && !allowCellular)
        return FetchOutcome::needsCellularConsent(bytes);
    m_models->startDownload(allowCellular == true, std::nullopt);
    return FetchOutcome::started();
}

void Readiness::refresh(Done done)
{
    QPointer<Readiness> self(this);
    // Shared by both paths below: run as the check's callback, or directly when no check is
    // pending.
    const auto afterCheck = [self, done] {
        if (!self)
            return;
        ModelStore &models = *self->m_models;
        if (isWanted(models.settings(), self->m_language) && self->m_network->kind() == Kind::wifi
            && models.state().is(StoreCase::needsDownload)) {
            self->m_requested = true;
            Log::line(QStringLiteral("package ") + self->m_language.rawValue()
                      + QStringLiteral(": wanted and on Wi-Fi, downloading"));
            // Passing false withholds permission for cellular, since the learner was not asked
            // here.
            models.startDownload(false, std::nullopt);
        }
        if (self->m_speech->state().is(TranscriberState::Case::unknown)) {
            // `done` is handed on, and the return keeps it from also running below.
            self->m_speech->refreshStatus(done);
            return;
        }
        if (done)
            done();
    };
    if (m_models->state().is(StoreCase::checking))
        m_models->check(afterCheck);
    else
        afterCheck();
}

void Readiness::packageInstalled()
{
    if (m_language == LearnLanguage::de)
        return;
    // The number only has to differ from the one before; a rebuild is triggered by the change.
    ++m_contentGeneration;
    emit contentGenerationChanged();
}

void Readiness::networkChanged(Kind kind)
{
    if (kind != Kind::wifi)
        return;
    if (!m_requested && !isWanted(m_models->settings(), m_language))
        return;
    const ModelStoreState &state = m_models->state();
    // Other failures are left alone, as a new network would not cure them; so are running
    // downloads and ready packages.
    if (!state.is(StoreCase::needsDownload) && !failedForConnection(state))
        return;
    QPointer<Readiness> self(this);
    // The request runs from the event loop after this callback returns, and reads the state
    // afresh. If the network has turned cellular by then, the absent choice leads to a consent
    // answer that nobody receives, so nothing starts.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->requestPackage(std::nullopt);
        },
        Qt::QueuedConnection);
}

void Readiness::markWanted(AppSettings &store, LearnLanguage language)
{
    QStringList wanted = wantedList(store);
    if (wanted.contains(language.rawValue()))
        return;
    // Stored "fr", "en" plus "es" becomes "en", "es", "fr". A language already listed returns
    // above, leaving the stored list as it is, sorted or not.
    wanted.append(language.rawValue());
    wanted.sort();
    wanted.removeDuplicates();
    store.setValue(QLatin1String(kWantedKey), wanted);
}

bool Readiness::isWanted(const AppSettings &store, LearnLanguage language)
{
    return wantedList(store).contains(language.rawValue());
}

} // namespace quendal
