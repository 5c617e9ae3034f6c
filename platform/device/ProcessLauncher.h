#pragma once
// Starts another program and lets it run on its own: the frame loop never waits for it. Whether the
// program exists is known at once (it is looked up in PATH as it starts); how it ends is collected
// later by Reap, which the owner calls now and then, so that no finished program lingers as a
// zombie. A program still running when the launcher goes keeps running.
//
// The program reads nothing (standard input is /dev/null), its standard output goes nowhere, its
// errors go where ours do; it runs in a process group of its own, so the keys that stop us in a
// terminal do not stop it.
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

class ProcessLauncher {
public:
    ProcessLauncher() = default;
    ProcessLauncher(const ProcessLauncher&) = delete;
    ProcessLauncher& operator=(const ProcessLauncher&) = delete;
    ~ProcessLauncher();

    enum class Outcome {
        Started,
        NotFound,  // no such program (in PATH, for a name without a slash)
        Failed,    // it exists but could not be started: `error` says why
    };
    // argv[0] is the program. Returns at once, however long the program runs.
    Outcome Start(const std::vector<std::string>& argv, std::string& error);

    // Collects the programs that have ended, logging those that ended with a failure; never waits.
    void Reap();
    // Programs started and not yet collected.
    size_t Running() const { return m_children.size(); }

private:
    struct Child {
        pid_t pid;
        std::string name;
    };
    std::vector<Child> m_children;
};

}  // namespace platform
