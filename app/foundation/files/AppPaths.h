#pragma once
// Where the application keeps its files. Safe to call from any thread.
//
// Stores and sessions are handed their folders by the service container (StoreContext, the
// package store's folder); only what is process-wide reads these directly: the log and the
// problem reports beside it, the container when it starts, and the built-in resources. Those two
// folders can therefore be redirected for a whole test process, so tests never touch the user's
// data or depend on the application's compiled-in resources.
#include <QString>
#include <QUrl>

namespace quendal {

class AppPaths {
public:
    // The application's own data folder ("Application Support"): learner files, the log, the
    // installed language package. Not created here; empty only if the platform reports none.
    static QString applicationSupportDir();
    // Creates the Application Support folder with any missing parents; false when that fails.
    static bool ensureApplicationSupportDir();
    // applicationSupportDir()/name.
    static QString applicationSupportFile(const QString &name);
    // Application Support/Models: the installed language package, one subfolder per language.
    static QString modelsDir();

    // Root of the built-in resources (":/resources"); resourcePath("vocab_de.json") is a path
    // that QFile opens.
    static QString resourceRoot();
    static QString resourcePath(const QString &name);

    // A path QFile can open for a file:, qrc: or plain-path URL; empty for anything else.
    static QString localPath(const QUrl &url);
    // The URL for a path as resourcePath() or a folder above returns it (":/…" → qrc:/…).
    static QUrl urlForPath(const QString &path);

    // Redirection for tests; an empty text restores the platform's folder.
    static void setApplicationSupportDir(const QString &dir);
    static void setResourceRoot(const QString &root);
    static void resetOverrides();
};

} // namespace quendal
