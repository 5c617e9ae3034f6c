/*
 * Answers the dependency check and anonymous sign-in without a backend. Simulated replies each run
 * on a thread that Answer starts and the destructor joins; held replies queue until
 * AnswerDependencyCheck or AnswerSignIn takes the oldest. One mutex guards both queues, the thread
 * list and the user counter, and handlers run without it.
 */
#include "platform/device/DesktopSignInClient.h"

#include <chrono>
#include <cstdio>

#include "platform/core/Log.h"

namespace platform {

DesktopSignInClient::DesktopSignInClient(Replies replies) : m_replies(replies) {}

DesktopSignInClient::~DesktopSignInClient() {
    // The threads are joined outside the lock, because a reply that calls back into this client
    // needs m_mutex and would otherwise never finish.
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        threads.swap(m_threads);
    }
    for (std::thread& thread : threads) thread.join();
}

void DesktopSignInClient::Answer(std::function<void()> reply) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_threads.emplace_back(std::move(reply));
}

void DesktopSignInClient::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    if (m_replies == Replies::Held) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_checks.push_back(std::move(done));
        return;
    }
    Log::Info("Sign-in: the desktop build has no app backend; a local stand-in reports its dependencies available");
    Answer([done = std::move(done)] { done(DependencyStatus::Available); });
}

void DesktopSignInClient::SignInAnonymously(std::function<void(const SignInResult&)> done) {
    if (m_replies == Replies::Held) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_signIns.push_back(std::move(done));
        return;
    }
    // A user id that differs between runs and sign-ins, as the backend's would; it lives in memory only.
    SignInResult result;
    result.outcome = SignInResult::Outcome::Succeeded;
    {
        // This scope must end before Answer, which locks the same non-recursive mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        char id[48];
        // The counter keeps ids apart even when two sign-ins read the same stamp: a stamp of 255
        // on the first sign-in gives "desktop-ff-1".
        std::snprintf(id, sizeof id, "desktop-%llx-%d", static_cast<unsigned long long>(stamp), ++m_usersMade);
        result.user.userId = id;
    }
    Log::Info("Sign-in: a phone would now sign in anonymously with the app backend; the desktop signs in a local user");
    // The result is captured by value, since the thread may run after this call has returned.
    Answer([done = std::move(done), result] { done(result); });
}

namespace {
template <typename Done>
Done TakeOldest(std::mutex& mutex, std::vector<Done>& waiting) {
    std::lock_guard<std::mutex> lock(mutex);
    // An empty function stands for "none waiting"; the callers test for it before calling.
    if (waiting.empty()) return {};
    Done done = std::move(waiting.front());
    waiting.erase(waiting.begin());
    return done;
}
}  // namespace

bool DesktopSignInClient::AnswerDependencyCheck(DependencyStatus status) {
    auto done = TakeOldest(m_mutex, m_checks);
    if (!done) return false;
    // TakeOldest has already released the mutex, so the handler may start a sign-in from here.
    done(status);
    return true;
}

bool DesktopSignInClient::AnswerSignIn(const SignInResult& result) {
    auto done = TakeOldest(m_mutex, m_signIns);
    if (!done) return false;
    done(result);
    return true;
}

int DesktopSignInClient::WaitingSignIns() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_signIns.size());
}

}  // namespace platform
