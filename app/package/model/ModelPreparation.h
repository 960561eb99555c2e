#pragma once
// Prepares the downloaded model into a new file beside the prepared model and swaps it in by
// renaming, so a failure at any point leaves the previous prepared model as it was. Blocks:
// runs on the model worker.
#include <cstdint>
#include <mutex>

#include "app/package/PackageFolder.h"
#include "app/package/model/NotEnoughStorage.h"
#include "app/package/model/PhonemeModelRuntime.h"

namespace quendal::ModelPreparation {

// Free storage kept beyond the size of the downloaded model before preparing it.
inline constexpr std::uintmax_t kStorageMargin = std::uintmax_t(32) << 20;

// Lets the owner of a preparation give up on it: once abandon() has returned, the preparation
// never moves its model into place.
class Abandon {
public:
    void abandon()
    {
        std::lock_guard lock(m_mutex);
        m_abandoned = true;
    }
    // Held by the preparation while it moves the model into place; throws PhonemeModelError
    // when it was abandoned.
    std::unique_lock<std::mutex> keep()
    {
        std::unique_lock lock(m_mutex);
        if (m_abandoned)
            throw PhonemeModelError("the preparation was given up");
        return lock;
    }

private:
    std::mutex m_mutex;
    bool m_abandoned = false;
};

// Removes the temporary files of preparations that an earlier process did not finish (each as
// large as the model); those of this process stay.
void removeLeftovers(const PackageFolder &folder);

// Prepares the package's model with `classCount` classes into the prepared model of `folder`.
// Throws NotEnoughStorage before starting when the folder's free storage is below the model's
// size and the margin, PhonemeModelError otherwise (also when abandoned); the temporary file
// never stays.
PreparedModelInfo prepare(PhonemeModelRuntime &runtime, const PackageFolder &folder, int classCount,
                          Abandon *abandon = nullptr);

} // namespace quendal::ModelPreparation
