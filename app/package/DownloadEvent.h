#pragma once
// What the downloader reports about one package file.
#include <QString>

namespace quendal {

struct DownloadEvent {
    // Why a file did not arrive; the model store turns it into a package problem.
    class Reason {
    public:
        enum class Case { server, connection, unreachable, damaged, noSpace, other };
        static Reason server(int status) { return Reason(Case::server, status); }
        static Reason connection() { return Reason(Case::connection); }
        // The host refused the connection or its name was not found.
        static Reason unreachable() { return Reason(Case::unreachable); }
        static Reason damaged() { return Reason(Case::damaged); }
        static Reason noSpace() { return Reason(Case::noSpace); }
        static Reason other() { return Reason(Case::other); }
        Case which() const { return m_case; }
        int status() const { return m_status; }
        friend bool operator==(const Reason &, const Reason &) = default;

    private:
        explicit Reason(Case c, int status = 0) : m_case(c), m_status(status) {}
        Case m_case;
        int m_status = 0;
    };

    enum class Kind { progress, failed, finished };

    QString path; // as the manifest lists it
    Kind kind = Kind::progress;
    qint64 written = 0;     // progress: bytes of the file received so far in total
    QString message;        // failed: "server status 404", "checksum mismatch", or the error's text
    bool canResume = false; // failed: resume data was kept for the path
    Reason reason = Reason::other();

    static DownloadEvent progress(QString path, qint64 written) { return {std::move(path), Kind::progress, written, {}, false, Reason::other()}; }
    static DownloadEvent failed(QString path, QString message, bool canResume, Reason reason)
    {
        return {std::move(path), Kind::failed, 0, std::move(message), canResume, reason};
    }
    static DownloadEvent finished(QString path) { return {std::move(path), Kind::finished, 0, {}, false, Reason::other()}; }

    friend bool operator==(const DownloadEvent &, const DownloadEvent &) = default;
};

} // namespace quendal
