#pragma once
// A CTC word decoder constrained to a vocabulary: the words' phone-class spellings form a
// prefix tree, and tokens pass through it frame by frame (beam search, Viterbi merging), each
// word end adding the word's weighted prior and an insertion penalty. Pure; one decoder is
// built per vocabulary and decodes any number of takes, one call at a time.
#include <string>
#include <vector>

#include "core/transcription/DecoderVocabulary.h"
#include "core/transcription/Emissions.h"

namespace quendal::transcription {

struct DecoderOptions {
    // Tokens further below the frame's best than this (nats) are dropped.
    double beam = 14.0;
    // At most this many tokens survive a frame.
    int maxActive = 3000;
    // Weight of a word's log prior at its end.
    double priorWeight = 0.25;
    // Added at every word end: below 0 favours fewer, longer words; above 0 offsets the cost
    // of the priors so that short words are not passed over as blanks. The defaults gave the
    // fewest word errors on synthesized German sentences apart from the benchmark's.
    double insertionPenalty = 0.0;

    // For a short list of equally likely code words: without priors to offset there is no
    // bonus either, so a word must be heard to be recognised.
    static DecoderOptions closedVocabulary()
    {
        DecoderOptions options;
        options.priorWeight = 1.0;
        options.insertionPenalty = -2.0;
        return options;
    }

    bool operator==(const DecoderOptions &) const = default;
};

struct DecodedWord {
    std::string text;
    int word = 0;       // index into the vocabulary
    int startFrame = 0; // first frame of its first phone
    int endFrame = 0;   // last frame of its last phone, inclusive
    double start() const { return startFrame * kSecondsPerFrame; }
    double end() const { return (endFrame + 1) * kSecondsPerFrame; }
    bool operator==(const DecodedWord &) const = default;
};

class WordDecoder {
public:
    // Words with an empty spelling or a class outside `classCount` are left out.
    WordDecoder(DecoderVocabulary vocabulary, int classCount, DecoderOptions options = {});

    // The best word sequence for the frames, in order. No frames, an empty vocabulary or rows
    // shorter than the class count give no words.
    std::vector<DecodedWord> decode(const Emissions &emissions) const;

    const DecoderVocabulary &vocabulary() const { return m_vocabulary; }
    int nodeCount() const { return static_cast<int>(m_nodes.size()); }

private:
    struct Node {
        int phone = -1;     // class index; -1 at the root
        int childBegin = 0; // range in m_children
        int childEnd = 0;
        int bestWord = -1;  // the likeliest word spelled by the path to here, or -1
    };

    DecoderVocabulary m_vocabulary;
    int m_classCount = 0;
    DecoderOptions m_options;
    std::vector<Node> m_nodes; // node 0 is the root
    std::vector<int> m_children;
};

} // namespace quendal::transcription
