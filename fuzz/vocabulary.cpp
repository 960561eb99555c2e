// The compact vocabulary file ("vocab_<lang>.json"), decoded from the parser's events. It must
// refuse and accept as the strict tree decoders would: whatever it accepts is valid JSON, and the
// same document written out again by the tree (other spacing, escapes, number forms) decodes to
// the same vocabulary.
#include "core/vocabulary/Vocabulary.h"
#include "core/vocabulary/VocabularyFile.h"
#include "fuzz/FuzzChecks.h"

using namespace quendal;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text = fuzz::text(data, size);
    const auto decode = [](std::string_view text) { return VocabularyFile::read(text, "vocab.json"); };
    const auto write = [&](const Vocabulary &) {
        const auto tree = fuzz::decodedOrRefused([&] { return json::parse(text); });
        fuzz::check(tree.has_value(), "the vocabulary decoder accepted text that is no JSON");
        return *tree;
    };
    const auto same = [](const Vocabulary &a, const Vocabulary &b) {
        return a.worlds() == b.worlds() && a.entries() == b.entries() && a.languages() == b.languages();
    };
    const auto vocabulary = fuzz::writtenBackDecodesSame(text, decode, write, same);
    if (!vocabulary)
        return 0;
    for (const auto &[lower, key] : vocabulary->lowercased())
        fuzz::check(vocabulary->entries().contains(key), "the lower-case index names a missing entry");
    return 0;
}
