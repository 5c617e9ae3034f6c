#pragma once
// The desktop's sign-in client. The desktop build has no app backend; it says in the log what a phone
// would do and answers in one of two ways:
// - Simulated (the program): each request is answered from a thread of its own, as the SDK does: the
//   check reports Available, and sign-in succeeds with a local anonymous user.
// - Held (tests): requests wait until the test answers them, on whatever thread it answers from.
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/device/SignInClient.h"

namespace platform {

class DesktopSignInClient : public SignInClient, private BackendApp, private AuthService {
public:
    enum class Replies { Simulated, Held };

    explicit DesktopSignInClient(Replies replies = Replies::Simulated);
    // Waits for the answers still on their way.
    ~DesktopSignInClient() override;

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    BackendApp& DefaultApp() override { return *this; }
    AuthService& DefaultAuth() override { return *this; }

    // Held replies: answer the oldest waiting request on the calling thread; false when none waits.
    bool AnswerDependencyCheck(DependencyStatus status);
    bool AnswerSignIn(const SignInResult& result);
    int WaitingSignIns() const;

private:
    std::string Name() const override { return "[DEFAULT]"; }
    void SignInAnonymously(std::function<void(const SignInResult&)> done) override;
    void Answer(std::function<void()> reply);

    const Replies m_replies;
    mutable std::mutex m_mutex;
    std::vector<std::function<void(DependencyStatus)>> m_checks;
    std::vector<std::function<void(const SignInResult&)>> m_signIns;
    std::vector<std::thread> m_threads;
    int m_usersMade = 0;
};

}  // namespace platform
