/*
 * Feeds the readiness's transcriber state, language name and manifest location into
 * SpeechAssetContent, and starts the asset download.
 */
#include "app/package/views/SpeechAssetModel.h"

#include "app/package/ModelStore.h"

namespace quendal {

SpeechAssetModel::SpeechAssetModel(QObject *parent) : ReadinessViewModel(parent) {}

SpeechAssetContent SpeechAssetModel::content() const
{
    const Readiness *r = readiness();
    if (!r)
        return {};
    // A manifest address with the file scheme counts as local and turns "Downloading …" into
    // "Installing …".
    return SpeechAssetContent::make(r->speech().state(), r->language().displayName(),
                                    r->models().manifestUrl().isLocalFile());
}

bool SpeechAssetModel::needed() const
{
    const Readiness *r = readiness();
    return r && !r->speech().state().is(TranscriberState::Case::ready);
}

void SpeechAssetModel::download()
{
    // No completion callback is needed: the base class turns the transcriber's stateChanged into
    // changed.
    if (Readiness *r = readiness())
        r->speech().downloadAssets({});
}

} // namespace quendal
