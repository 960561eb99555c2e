#pragma once
// Forced alignment of expected labels to frames, the Viterbi form of connectionist temporal
// classification: each label holds one or more consecutive frames, blanks may sit between
// and around them, and two equal labels in a row need a blank between them.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quendal::PhonemeScoring {

// Emission scores of one take, frames × labels, row by row. The last label is the blank.
struct Emissions {
    int frames = 0;
    int labels = 0;
    std::vector<double> values;

    double at(int frame, int label) const { return values[static_cast<std::size_t>(frame) * labels + label]; }
};

// For every frame, the position in `labels` of the expected label it belongs to, or -1 for
// a blank frame. Ties prefer staying over advancing and advancing over skipping a blank, and
// the path ends in the final blank unless the last label scores strictly higher. With fewer
// frames than labels need, some labels get no frame. Labels outside the emission table
// (or a table without a blank) align nothing.
std::vector<int> forcedAlign(const Emissions &emissions, const std::vector<int> &labels);

// The tables of one alignment. Handed from call to call they keep their memory, so an
// alignment allocates nothing once they have grown to the take's size.
struct AlignmentTables {
    std::vector<double> previous, current;
    std::vector<std::uint8_t> back;
};

// The same, written into `path`, with the caller's tables.
void forcedAlign(const Emissions &emissions, const std::vector<int> &labels, AlignmentTables &tables, std::vector<int> &path);

} // namespace quendal::PhonemeScoring
