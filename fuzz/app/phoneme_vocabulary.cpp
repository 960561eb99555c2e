// The phoneme model's vocabulary in the language package ("phoneme_vocab.json").
#include <QByteArray>

#include "app/package/model/PhonemeVocabulary.h"
#include "fuzz/FuzzChecks.h"

using namespace quendal;

// Reads the bytes with the vocabulary's own decoder and round-trips an accepted value.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto vocabulary = fuzz::decodedOrRefused([&] { return PhonemeVocabulary::decode(bytes); });
    // The text is read back by json::decodeDocument, so the re-encoded form must satisfy that path
    // too.
    if (vocabulary)
        fuzz::expectRoundTrip(*vocabulary, PhonemeVocabulary::kFileName);
    return 0;
}
