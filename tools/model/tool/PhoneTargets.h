#pragma once
// The phone classes of texts as espeak-ng speaks them: the targets the phoneme model is trained
// on and the expected phones it is judged against.
#include <istream>
#include <ostream>

namespace quendal::tools {

// Reads one text a line and writes one JSON object a line: "text"; "classes", the phone
// classes of the text (the core's reduction of espeak's IPA); and "names", espeak's phoneme
// names one per class, or null when espeak's phonemes do not map one to one onto classes.
// A text espeak cannot spell in IPA gets "text" and "error" instead.
void writePhoneTargets(std::istream &texts, std::ostream &out);

} // namespace quendal::tools
