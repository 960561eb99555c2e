#pragma once
// WAVE files of the system's samples: mono 32-bit IEEE float, 16 kHz unless said otherwise.
#include <cstdint>
#include <span>

#include <QString>

namespace quendal::WavFile {

// Domain and codes of the DomainError a failed write throws (besides errno for the folder).
inline constexpr char kErrorDomain[] = "WavFile";
enum class WriteError { nothingToWrite = 1, tooManySamples = 2, encoderFailed = 3 };

// Header bytes libsndfile writes before float samples (RIFF, fmt, fact, a padding chunk, data).
inline constexpr std::uint64_t kHeaderBytes = 80;
// The most samples one file holds: a WAVE file's sizes are 32-bit.
inline constexpr std::uint64_t kMaxSamples = (0xFFFFFFFFull - kHeaderBytes) / sizeof(float);

// Writes the samples exactly as given (no change of level) to `path`, atomically: on any
// failure nothing new is left there and an existing file keeps its content. Throws DomainError:
// WavFile nothingToWrite / tooManySamples / encoderFailed, or errno (ENOENT for a missing
// folder, EACCES for a read-only one, ENOSPC …) when the file cannot be created or saved.
void write(const QString &path, std::span<const float> samples, int sampleRate = 16000);

} // namespace quendal::WavFile
