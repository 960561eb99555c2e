#pragma once
// Names of the phoneme model's files in the Models folder.
#include <QString>

namespace quendal::ModelFiles {

// The model as downloaded with the package.
inline const QString kPackageModel = QStringLiteral("PhonemeRecognizer.pt");
// The model prepared for this device.
inline const QString kPreparedModel = QStringLiteral("PhonemeRecognizer.prepared.pt");
// The model's vocabulary: token → output column.
inline const QString kVocabulary = QStringLiteral("phoneme_vocab.json");

} // namespace quendal::ModelFiles
