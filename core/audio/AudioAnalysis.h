#pragma once
// Measures a take: length, peak, clipping, background and speech levels, and how much of it is speech.
#include <span>

#include "core/audio/AudioMeasurement.h"

namespace quendal::AudioAnalysis {

// Samples per analysis frame (20 ms at 16 kHz), the grid shared with the recognizer.
inline constexpr int kFrameLength = 320;

// 20·log10(amplitude), and −120 for an amplitude of 1e-6 or less.
double levelDBFS(double amplitude);

// The measurement of mono samples in −1 … 1, linear in their count.
// Fewer than one frame gives the empty measurement with only the duration set; a non-positive
// sample rate gives the empty measurement with duration 0. A NaN sample counts as silence and an
// infinite one as full scale, so every field stays finite.
AudioMeasurement measure(std::span<const float> samples, int sampleRate = 16000);

} // namespace quendal::AudioAnalysis
