/*
 * Answers the videos section from the package model on each call and keeps no copy of its own;
 * without a model the section is hidden, the size is that of 0 bytes and deleting does nothing.
 */
#include "app/shell/VideosSectionModel.h"

#include "app/foundation/files/ByteCount.h"

namespace quendal {

VideosSectionModel::VideosSectionModel(QObject *parent) : PackageViewModel(parent) {}

bool VideosSectionModel::shown() const { return models() && models()->manifest() && !models()->videoFiles().empty(); }

QString VideosSectionModel::downloadedText() const
{
    return formatFileBytes(models() ? models()->downloadedVideoBytes() : 0);
}

void VideosSectionModel::deleteAll()
{
    if (!models())
        return;
    for (const auto &[id, languages] : models()->videoFiles())
        for (const QString &lang : languages) {
            const std::optional<PackageManifest::File> file = models()->videoFile(id, lang);
            if (file && !models()->videoUrl(id, lang).isEmpty())
                models()->deleteVideo(*file);
        }
}

} // namespace quendal
