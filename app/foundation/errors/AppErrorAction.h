#pragma once
// An action an error card can offer. Equal when the case and, for loadLevel, the level match.
#include <cstddef>

#include <QHashFunctions>
#include <QString>

namespace quendal {

class AppErrorAction {
public:
    // In the order the card lists them.
    enum class Case { retry, openSystemSettings, downloadPackage, loadLevel, skip, back, report };

    static AppErrorAction retry() { return AppErrorAction(Case::retry); }
    static AppErrorAction openSystemSettings() { return AppErrorAction(Case::openSystemSettings); }
    static AppErrorAction downloadPackage() { return AppErrorAction(Case::downloadPackage); }
    // A CEFR level text such as "B1".
    static AppErrorAction loadLevel(const QString &level) { return AppErrorAction(Case::loadLevel, level); }
    static AppErrorAction skip() { return AppErrorAction(Case::skip); }
    static AppErrorAction back() { return AppErrorAction(Case::back); }
    static AppErrorAction report() { return AppErrorAction(Case::report); }

    Case which() const { return m_case; }
    // The level of loadLevel; empty for every other case.
    const QString &level() const { return m_level; }

    // The word written to the log: "retry", "openSettings", "downloadPackage", "loadLevel",
    // "skip", "back", "report".
    QString logText() const;

    friend bool operator==(const AppErrorAction &a, const AppErrorAction &b)
    {
        return a.m_case == b.m_case && a.m_level == b.m_level;
    }

private:
    explicit AppErrorAction(Case c, QString level = {}) : m_case(c), m_level(std::move(level)) {}

    Case m_case;
    QString m_level;
};

inline size_t qHash(const AppErrorAction &action, size_t seed = 0) noexcept
{
    return qHashMulti(seed, static_cast<int>(action.which()), action.level());
}

} // namespace quendal
