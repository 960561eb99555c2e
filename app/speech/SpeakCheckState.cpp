/*
 * Gives each speaking check state its fixed text and, for a missing model, microphone trouble or a
 * failed check, the matching error. The overload taking the models only reads their store state
 * and passes it on, so the error is chosen in one place.
 */
#include "app/speech/SpeakCheckState.h"

#include "app/speech/SpeechModels.h"

namespace quendal {

QString rawValue(SpeakCheckState state)
{
    // Without a default case, a compiler can warn about a state added without its text. A value
    // outside the enumeration gets an empty string.
    switch (state) {
    case SpeakCheckState::idle: return QStringLiteral("idle");
    case SpeakCheckState::preparing: return QStringLiteral("preparing");
    case SpeakCheckState::listening: return QStringLiteral("listening");
    case SpeakCheckState::assessing: return QStringLiteral("assessing");
    case SpeakCheckState::done: return QStringLiteral("done");
    case SpeakCheckState::nothingHeard: return QStringLiteral("nothingHeard");
    case SpeakCheckState::noModel: return QStringLiteral("noModel");
    case SpeakCheckState::micDenied: return QStringLiteral("micDenied");
    case SpeakCheckState::micFailed: return QStringLiteral("micFailed");
    case SpeakCheckState::checkFailed: return QStringLiteral("checkFailed");
    case SpeakCheckState::holdHint: return QStringLiteral("holdHint");
    case SpeakCheckState::poorTake: return QStringLiteral("poorTake");
    }
    return {};
}

std::optional<AppError> errorFor(SpeakCheckState state, const SpeechModels *models)
{
    // The cast picks the overload for the store state; a bare nullptr would fit both overloads and
    // not compile.
    if (!models)
        return errorFor(state, static_cast<const ModelStoreState *>(nullptr));
    const ModelStoreState storeState = models->state();
    return errorFor(state, &storeState);
}

std::optional<AppError> errorFor(SpeakCheckState state, const ModelStoreState *storeState)
{
    using Case = ModelStoreState::Case;
    switch (state) {
    case SpeakCheckState::noModel: {
        // Downloading, checking and compiling count as loading; another store state, or no store
        // at all, is reported as a missing package.
        const bool loading = storeState && (storeState->is(Case::downloading) || storeState->is(Case::checking) ||
                                            storeState->is(Case::compiling));
        return AppError(ErrorArea::package, loading ? AppErrorKind::packageLoading() : AppErrorKind::packageMissing());
    }
    case SpeakCheckState::micDenied: return AppError(ErrorArea::microphone, AppErrorKind::micDenied());
    case SpeakCheckState::micFailed: return AppError(ErrorArea::microphone, AppErrorKind::micUnavailable());
    case SpeakCheckState::checkFailed: return AppError(ErrorArea::check, AppErrorKind::checkFailed());
    default: return std::nullopt;
    }
}

} // namespace quendal
