/*
 * Holds the setup block's two switches and runs the work started when the block appears. appear()
 * chains up to three waits through callbacks: the package check, the transcriber's status, then
 * the asset download. A step whose result is already known is skipped.
 */
#include "app/package/views/SetupModel.h"

#include <QPointer>

namespace quendal {

SetupModel::SetupModel(QObject *parent) : ReadinessViewModel(parent) {}

void SetupModel::setIntro(bool value)
{
    if (m_intro == value)
        return;
    m_intro = value;
    emit changed();
}

void SetupModel::setPackageOnly(bool value)
{
    if (m_packageOnly == value)
        return;
    m_packageOnly = value;
    emit changed();
}

QString SetupModel::introText()
{
    // There is no system download service here: the download runs inside the app.
    return QStringLiteral("Quendal needs one download: the pronunciation check and all voices. It starts by itself, "
                          "continues while the app is open and resumes at the next start.");
}

// True for any state but ready, so the part is already visible while the transcriber's state is
// still unknown.
bool SetupModel::showsSpeech() const
{
    const Readiness *r = readiness();
    return !m_packageOnly && r && !r->speech().state().is(TranscriberState::Case::ready);
}

void SetupModel::appear(Done done)
{
    // Calling an empty std::function throws, so a do-nothing callback stands in and the steps
    // below can call done without checking.
    if (!done)
        done = [] {};
    Readiness *r = readiness();
    if (!r) {
        done();
        return;
    }
    // The work belongs to the readiness's services, not to the block: it holds them weakly.
    QPointer<Readiness> readiness(r);
    // Copied so that the steps do not touch this model, which may be gone when they run; a later
    // setPackageOnly does not alter work already started.
    const bool packageOnly = m_packageOnly;
    const auto speechStep = [readiness, packageOnly, done] {
        if (!readiness || packageOnly) {
            done();
            return;
        }
        // Reads the state when it runs, not when it is created, so after refreshStatus it acts on
        // the fresh result. A state other than needsDownload, such as failed, ends the work
        // without a download.
        const auto installIfMissing = [readiness, done] {
            if (readiness && readiness->speech().state().is(TranscriberState::Case::needsDownload))
                readiness->speech().downloadAssets(done);
            else
                done();
        };
        if (readiness->speech().state().is(TranscriberState::Case::unknown))
            readiness->speech().refreshStatus(installIfMissing);
        else
            installIfMissing();
    };
    if (r->models().state().is(ModelStoreState::Case::checking))
        r->models().check(speechStep);
    else
        speechStep();
}

} // namespace quendal
