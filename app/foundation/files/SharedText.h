#pragma once
// This platform's way to hand a short text to another app: the text is saved as a UTF-8 file in
// the "Shared" folder of Application Support and that folder is opened in the file manager.
#include <stdexcept>

#include <QString>

namespace quendal {

class UrlOpener;

// The text file could not be written; what() names the step that failed.
class SharedTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace SharedText {

// "Shared" in Application Support.
QString folder();
// Writes `text` (atomically, replacing a file of that name) as `fileName` in the folder, then
// opens the folder. Returns the file's path; throws SharedTextError when the file cannot be
// written. Whether the folder opened does not change the result.
QString share(const QString &text, const QString &fileName, UrlOpener &opener);

} // namespace SharedText
} // namespace quendal
