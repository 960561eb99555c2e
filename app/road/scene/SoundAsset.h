#pragma once
// The road's sound files among the built-in resources: looked up by name with the extensions
// "caf", "m4a" and "wav" in this order, decoded to mono floats (channels averaged) and brought
// to the rate the caller plays at.
#include <memory>
#include <vector>

#include <QString>

namespace quendal::SoundAsset {

// The samples of the first of name.caf, name.m4a, name.wav that exists under the resource root,
// at `sampleRate`; null when none exists, or the one that does is empty, unreadable or cannot
// be converted (a later extension is not tried then).
std::shared_ptr<const std::vector<float>> load(const QString &name, int sampleRate);

} // namespace quendal::SoundAsset
