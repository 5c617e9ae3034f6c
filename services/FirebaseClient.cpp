/*
 * Gets anonymous sign-in ready in two asynchronous steps, each passing its result to the frame
 * loop through a mailbox. Start requests the dependency check, whose completion posts the app and
 * auth pointers; Update moves them into the fields, and only from then on does OnClickButtonAuth
 * act. A successful sign-in posts its user the same way.
 */
#include "services/FirebaseClient.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/Mailbox.h"

using namespace platform;

// Shared with the completion handlers, so that a completion arriving after the component is gone
// still has somewhere to put what it carries.
struct FirebaseClient::Inbox {
    // Both pointers travel in one message, so Update sets them together.
    struct Instances {
        BackendApp* app;
        AuthService* auth;
    };
    Mailbox<Instances> instances;
    Mailbox<AuthUser> user;
};

FirebaseClient::FirebaseClient() : m_inbox(std::make_shared<Inbox>()) {}
FirebaseClient::FirebaseClient(const FirebaseClient& other) : ComponentOf(other), m_inbox(std::make_shared<Inbox>()) {}
FirebaseClient::~FirebaseClient() = default;

void FirebaseClient::Start() {
    SignInClient& client = GetScene().GetModule<DeviceServices>().SignIn();
    client.CheckAndFixDependencies([inbox = m_inbox, &client](DependencyStatus status) {
        // On this path nothing is posted, so m_FirebaseAuth stays null and clicks keep doing
        // nothing.
        if (status != DependencyStatus::Available) {
            Log::Error(std::string("Could not resolve all Firebase dependencies: ") + DependencyStatusName(status));
            return;
        }
        inbox->instances.Post({&client.DefaultApp(), &client.DefaultAuth()});
    });
}

void FirebaseClient::Update() {
    if (auto instances = m_inbox->instances.Take()) {
        m_FirebaseApp = instances->app;
        m_FirebaseAuth = instances->auth;
    }
    // A cancelled or failed sign-in posts nothing, so a user from an earlier success stays in the
    // field.
    if (auto user = m_inbox->user.Take()) m_FirebaseUser = std::move(*user);
}

void FirebaseClient::OnClickButtonAuth() {
    if (!m_FirebaseAuth) return;
    // The handler holds the inbox and not the component, which leaves Update as the one writer of
    // the fields.
    m_FirebaseAuth->SignInAnonymously([inbox = m_inbox](const SignInResult& result) {
        switch (result.outcome) {
            case SignInResult::Outcome::Cancelled:
                Log::Error("SignInAnonymouslyAsync was canceled.");
                return;
            case SignInResult::Outcome::Failed:
                Log::Error("SignInAnonymouslyAsync encountered an error: " + result.error);
                return;
            case SignInResult::Outcome::Succeeded:
                // Logged before it is stored, so that whoever sees the user also finds the line.
                Log::Info("User signed in successfully: " + result.user.displayName + " (" + result.user.userId + ")");
                inbox->user.Post(result.user);
                return;
        }
    });
}
