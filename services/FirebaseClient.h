#pragma once
// Anonymous sign-in with the app backend. When the scene starts it has the backend's SDK check its
// dependencies; once they are available, OnClickButtonAuth signs the user in anonymously. Outcomes
// only reach the log.
//
// The SDK's completions may arrive on another thread: they store what they got in an inbox and log,
// and the frame loop moves it into the fields below at its next step.
#include <memory>
#include <optional>

#include "platform/core/Component.h"
#include "platform/device/SignInClient.h"

class FirebaseClient : public platform::ComponentOf<FirebaseClient> {
public:
    static constexpr const char* kTypeName = "FirebaseClient";

    // Fields, in declaration order; none until the SDK has given them.
    platform::BackendApp* m_FirebaseApp = nullptr;
    platform::AuthService* m_FirebaseAuth = nullptr;
    std::optional<platform::AuthUser> m_FirebaseUser;

    FirebaseClient();
    // A copy has an inbox of its own and nothing signed in.
    FirebaseClient(const FirebaseClient& other);
    ~FirebaseClient() override;

    void Start() override;
    void Update() override;
    // Bound to a control. Does nothing while sign-in is unavailable.
    void OnClickButtonAuth();

    struct Inbox;

private:
    std::shared_ptr<Inbox> m_inbox;
};
