#pragma once
// An app-backend client with anonymous sign-in: it checks (and where it can, fixes) what its SDK needs
// on the device, then hands out the backend's app instance and its authentication service.
//
// Completion handlers may run on any thread, during or after the call that started the work. They
// must only store what they are given and log; the frame loop acts on what they stored.
#include <functional>
#include <string>

namespace platform {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

// The status's name as the log shows it: "Available", "UnavailableMissing", ...
inline const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

struct AuthUser {
    std::string displayName;  // empty for an anonymous user
    std::string userId;
};

struct SignInResult {
    enum class Outcome { Succeeded, Cancelled, Failed };
    Outcome outcome = Outcome::Failed;
    std::string error;  // Failed: what went wrong
    AuthUser user;      // Succeeded: who is signed in
};

// The backend's app instance: the project configuration its services run under.
class BackendApp {
public:
    virtual ~BackendApp() = default;
    virtual std::string Name() const = 0;
};

// The backend's authentication service.
class AuthService {
public:
    virtual ~AuthService() = default;
    virtual void SignInAnonymously(std::function<void(const SignInResult&)> done) = 0;
};

class SignInClient {
public:
    virtual ~SignInClient() = default;
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    // The default instances; usable once the check has reported Available, from any thread.
    virtual BackendApp& DefaultApp() = 0;
    virtual AuthService& DefaultAuth() = 0;
};

}  // namespace platform
