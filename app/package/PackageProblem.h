#pragma once
// What kept the language package from arriving or loading. An error value: thrown by the steps
// that fail, held in the model store's failed state and compared by value.
#include <stdexcept>

#include <QString>

namespace quendal {

class PackageProblem {
public:
    enum class Case { server, offline, unreachable, interrupted, damaged, noSpace, prepare, noContent };

    // An HTTP status outside 200–299.
    static PackageProblem server(int status) { return PackageProblem(Case::server, status); }
    // No response at all.
    static PackageProblem offline() { return PackageProblem(Case::offline); }
    // The network works but the host does not: the connection was refused or its name not found.
    static PackageProblem unreachable() { return PackageProblem(Case::unreachable); }
    // A transfer cut for a connection problem or any other reason.
    static PackageProblem interrupted() { return PackageProblem(Case::interrupted); }
    // A body that does not decode, a file that fails its checksum, an unsafe manifest.
    static PackageProblem damaged() { return PackageProblem(Case::damaged); }
    static PackageProblem noSpace() { return PackageProblem(Case::noSpace); }
    // The model or its vocabulary could not be read, prepared or loaded.
    static PackageProblem prepare() { return PackageProblem(Case::prepare); }
    // The package is installed but holds no lessons for the learning language.
    static PackageProblem noContent() { return PackageProblem(Case::noContent); }

    Case which() const { return m_case; }
    // The status of server; 0 otherwise.
    int status() const { return m_status; }

    // The form in log lines: the case name, with the status for server: "server(404)".
    QString text() const;

    friend bool operator==(const PackageProblem &, const PackageProblem &) = default;

private:
    explicit PackageProblem(Case c, int status = 0) : m_case(c), m_status(status) {}

    Case m_case;
    int m_status = 0;
};

// A PackageProblem thrown by a step that failed.
class PackageFailure : public std::runtime_error {
public:
    explicit PackageFailure(PackageProblem problem, const QString &detail = {});
    const PackageProblem &problem() const { return m_problem; }

private:
    PackageProblem m_problem;
};

} // namespace quendal
