#pragma once
// The road's effects made on the device from small tables of notes, so the road always has its
// effects when the application holds no sound file for one. Deterministic: the same effect gives
// the same samples on every run.
#include <span>
#include <vector>

#include "core/road/GameSoundEffect.h"

namespace quendal::GameSoundSynth {

// The rate every effect is made at.
inline constexpr double kSampleRate = 44100.0;

struct Note {
    double frequency = 0; // Hz
    double start = 0;     // s
    double duration = 0;  // s
};

// Decaying sine tones with an octave overtone of weight `harmonic`, each rising over `attack`
// seconds; overlapping notes add. Length: whole part of the latest note end × rate, plus 1.
std::vector<float> tones(std::span<const Note> notes, double sampleRate, double gain, double harmonic, double attack);

// A band-passed pink-noise sweep of whole part of duration × rate samples, from a fixed seed.
std::vector<float> whoosh(double duration, double sampleRate, double gain);

// Adds `other` into `into`, first lengthening `into` with zeros when it is shorter.
void mix(std::vector<float> &into, std::span<const float> other);

// The samples of an effect at `sampleRate`.
std::vector<float> synthesize(GameSoundEffect effect, double sampleRate = kSampleRate);

// Ambience fades change volumes in steps of this many seconds.
inline constexpr double kFadeStepSeconds = 0.02;
// The steps of a fade over `seconds`: its whole number of 20 ms steps, at least 1 (also for a
// negative or undefined duration).
int fadeSteps(double seconds);

} // namespace quendal::GameSoundSynth
