#pragma once
// The installed package's size on disk, and its deletion: the Models folder goes only once
// nothing can write into it any more, and comes back empty.
#include <functional>
#include <memory>
#include <vector>

#include <QString>

namespace quendal {

class ModelDownloader;

class PackageDeletion {
public:
    using Done = std::function<void()>;

    // What the deletion does around the folder's removal, in this order.
    struct Steps {
        // Before the wait: nothing of the owner may start a transfer again.
        std::function<void()> stopStarting;
        // Drops the loaded model once its running work has ended; empty: no model is held.
        std::function<void(Done)> unloadModel;
        // Once the folder is empty again: resets what described the package.
        std::function<void()> reset;
        // After the deletion ended, before its callers are told: starts anew.
        std::function<void()> restart;
        // deleting() changed.
        std::function<void()> runningChanged;
    };

    // Deletes `root` after `downloader` has cancelled and let go of every transfer.
    PackageDeletion(ModelDownloader &downloader, QString root, Steps steps);

    // Bytes on disk below `root`, every subfolder and hidden item included; an item whose size
    // cannot be read counts 0, a folder that cannot be listed gives 0.
    static qint64 bytesBelow(const QString &root);

    // Runs the deletion; a call while one runs joins it. `done` runs once the folder is gone
    // and the restart has begun.
    void run(Done done);
    bool running() const { return !m_waiters.empty(); }

private:
    void removeFolder();

    ModelDownloader &m_downloader;
    QString m_root;
    Steps m_steps;
    std::vector<Done> m_waiters;
    // Tells the downloader's late answer whether this deletion is still there.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quendal
