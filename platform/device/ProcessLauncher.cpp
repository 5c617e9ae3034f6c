#include "platform/device/ProcessLauncher.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"

extern char** environ;

namespace platform {

ProcessLauncher::~ProcessLauncher() { Reap(); }

ProcessLauncher::Outcome ProcessLauncher::Start(const std::vector<std::string>& argv, std::string& error) {
    PLATFORM_ASSERT(!argv.empty() && !argv[0].empty(), "ProcessLauncher::Start(): no program to start");
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&files);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    // Our signal mask and handlers are ours: the program starts with the ordinary ones.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    // posix_spawnp reports a program that cannot be executed (missing, not executable) as its result,
    // and returns as soon as the program has replaced the child: it never waits for it to finish.
    pid_t pid = 0;
    const int result = posix_spawnp(&pid, argv[0].c_str(), &files, &attributes, args.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    if (result == ENOENT) return Outcome::NotFound;
    if (result != 0) {
        error = argv[0] + ": " + std::strerror(result);
        return Outcome::Failed;
    }
    m_children.push_back({pid, argv[0]});
    return Outcome::Started;
}

void ProcessLauncher::Reap() {
    for (size_t i = 0; i < m_children.size();) {
        int status = 0;
        const pid_t done = waitpid(m_children[i].pid, &status, WNOHANG);
        if (done == 0 || (done < 0 && errno == EINTR)) {
            ++i;
            continue;
        }
        // done < 0 otherwise: someone else collected it already; it is gone either way.
        if (done > 0 && WIFEXITED(status) && WEXITSTATUS(status) != 0)
            Log::Info(m_children[i].name + " ended with status " + std::to_string(WEXITSTATUS(status)));
        else if (done > 0 && WIFSIGNALED(status))
            Log::Info(m_children[i].name + " ended by signal " + std::to_string(WTERMSIG(status)));
        m_children.erase(m_children.begin() + static_cast<long>(i));
    }
}

}  // namespace platform
