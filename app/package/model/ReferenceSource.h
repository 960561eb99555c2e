#pragma once
// What model loading needs of the reference library: reload it from the package's
// learning-language folder, and count its word clips for the log. The reference library
// implements it; tests use a fake.
#include <QString>

namespace quendal {

class ReferenceSource {
public:
    virtual ~ReferenceSource() = default;

    // Reads the reference words and voices of the folder; never fails towards the caller
    // (what does not read keeps its previous contents). Called on the user-interface thread.
    virtual void load(const QString &folder) = 0;
    // The number of reference word clips.
    virtual int clipCount() const = 0;
};

} // namespace quendal
