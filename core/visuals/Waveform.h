#pragma once
// The geometry of a take drawn as a row of thin vertical bars, one every 3 points: how many bars
// fit, each bar's height from the loudest sample under it, the marked span and the time under a
// tap. Stateless; nothing fails.
#include <optional>
#include <span>
#include <vector>

namespace quendal::Waveform {

// Distance between bar centres, in points.
inline constexpr double kBarPitch = 3;
// Quiet takes are drawn louder than they are: values are scaled by this and capped at 1.
inline constexpr double kGain = 1.6;

// max(1, width ÷ 3 rounded toward zero); a width that is not a finite positive number gives 1.
int barCount(double width);

// At most `bars` values in 0 … 1, in one pass: samples are cut into windows of
// max(1, count ÷ bars) samples and each window gives min(1.6 × its largest magnitude, 1).
// A take with at least `bars` samples yields exactly `bars` values and leaves its last
// (count − bars × step) samples out; a shorter one yields one value per sample. A NaN sample
// counts as silence.
std::vector<float> reduce(std::span<const float> samples, int bars);

// Where bar i stands: x = 3i + 1.
inline double barX(int index) { return kBarPitch * index + 1; }
// Half the drawn length of a bar of `value` in a view `height` high; at least half a point,
// so silence still shows a tick.
double barHalfLength(double value, double height);

// A marked span of a take, in points along the view.
struct Span {
    double x = 0;
    double width = 0;
    bool operator==(const Span &) const = default;
};
// The mark of [start, end] seconds in a take of `duration` drawn `width` wide: from
// start ÷ duration × width, at least 2 points wide. None when the duration is not positive.
std::optional<Span> highlight(double start, double end, double duration, double width);

// The time under a tap at `x`: duration × x ÷ width. None when the duration or the width is
// not positive.
std::optional<double> timeAt(double x, double width, double duration);

} // namespace quendal::Waveform
