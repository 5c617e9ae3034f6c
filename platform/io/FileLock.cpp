/*
 * Takes an exclusive flock by trying without blocking, again and again, until it succeeds, fails
 * for good or runs out of time; the descriptor is then kept for the object's life.
 */
#include "platform/io/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace platform {

FileLock::FileLock(const std::string& lockPath, std::chrono::milliseconds wait, std::string* error) {
    // O_CLOEXEC keeps a program started by exec from inheriting the descriptor, which would hold
    // the lock after this object closed its own.
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error) *error = lockPath + ": " + std::strerror(errno);
        return;
    }
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_fd = fd;
            return;
        }
        const int why = errno;
        // The deadline is checked after the attempt, so a wait of zero still tries once.
        if ((why != EWOULDBLOCK && why != EINTR) || std::chrono::steady_clock::now() >= until) {
            if (error)
                *error = lockPath + (why == EWOULDBLOCK ? std::string(": another process holds the lock")
                                                        : ": " + std::string(std::strerror(why)));
            ::close(fd);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

FileLock::~FileLock() {
    // Closing the descriptor releases the lock.
    if (m_fd >= 0) ::close(m_fd);
}

}  // namespace platform
