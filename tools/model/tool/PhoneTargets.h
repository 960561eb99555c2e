#pragma once
// The phone classes of texts as espeak-ng speaks them: the targets the phoneme model is trained
// on and the expected phones it is judged against.
#include <istream>
#include <ostream>
#include <string>

namespace quendal::tools {

// Reads one text a line and writes one JSON object a line: "text"; "classes", the phone
// classes of the text as espeak-ng's `voice` says it, reduced by the core for the learning
// language `language` ("de", "en", "fa"); "tokens", the recognizer tokens they were reduced
// from, one per class; and "names", espeak's phoneme names one per class, or null when espeak's
// phonemes do not map one to one onto classes. A text espeak cannot spell in IPA, or with a
// sound of no class of the language, gets "text" and "error" instead. Throws
// std::runtime_error when espeak lacks the voice.
void writePhoneTargets(std::istream &texts, std::ostream &out, const std::string &voice = "de",
                       const std::string &language = "de");

// Reads one model token a line and writes its phone class for `language`, one a line: how the
// app's class map reads a shared vocabulary for each language.
void writeTokenClasses(std::istream &tokens, std::ostream &out, const std::string &language);

} // namespace quendal::tools
