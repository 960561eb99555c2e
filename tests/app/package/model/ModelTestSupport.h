#pragma once
// Fixtures of the phoneme model tests: the tiny TorchScript models of tests/data/model (made by
// tools/model/make_test_models.py) and signals the tiny model tells apart.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include <QString>
#include <QStringList>

#include "app/package/model/ReferenceSource.h"
#include "QuendalPaths.h"

namespace quendal::testing {

// Records the folders it is loaded from and reports a fixed number of clips.
class FakeReferences final : public ReferenceSource {
public:
    void load(const QString &folder) override { loadedFrom.append(folder); }
    int clipCount() const override { return clips; }

    QStringList loadedFrom;
    int clips = 2;
};

inline QString modelData(const QString &name) { return QString::fromUtf8(QUENDAL_TEST_DATA_DIR) + QStringLiteral("/model/") + name; }

// One second at 16 kHz of each kind: silence (blank), a loud 200 Hz tone ("a"), loud white
// noise ("s").
inline std::vector<float> silence(int samples = 16000) { return std::vector<float>(std::size_t(samples), 0.0f); }

inline std::vector<float> tone(int samples = 16000)
{
    std::vector<float> out(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i)
        out[std::size_t(i)] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 200.0 * i / 16000.0));
    return out;
}

inline std::vector<float> noise(int samples = 16000)
{
    std::vector<float> out(static_cast<std::size_t>(samples));
    std::uint32_t state = 12345;
    for (auto &s : out) {
        state = state * 1664525u + 1013904223u;
        s = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) - 0.5f;
    }
    return out;
}

} // namespace quendal::testing
