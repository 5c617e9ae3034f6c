#pragma once
// An advisory lock that every process sharing a file takes around each change of it, so that two
// programs on one data folder never read, merge and write the same file at once.
//
// The lock is held on a file of its own beside the shared one (made once, never removed: removing
// it would let two processes lock two different files of the same name). Waiting is bounded, so a
// process that stopped while holding the lock cannot stop the editor's frames for good.
#include <chrono>
#include <string>

namespace platform {

class FileLock {
public:
    // Takes the lock of `lockPath`, waiting at most `wait`; Held() says whether it was taken, and
    // `error` why not.
    FileLock(const std::string& lockPath, std::chrono::milliseconds wait, std::string* error = nullptr);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

}  // namespace platform
